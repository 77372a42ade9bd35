// What a screen reader says about the window: a Czech name and description for every
// control, the captions tied to their fields (buddies), the frames named, each value label
// related to the caption beside it, and the map's tiles named by what the field inspector
// would say of their field under the current view mode and reached from the keyboard (Tab
// in the order of the fields, the arrow keys to the neighbour field).
//
// The step row and the slide-show row share their captions ("|<--", "<----", ...) but not
// what they do, so their names differ. Names are written without diacritics, as the
// window's captions are.
#include "ui/frm_main.h"

// own
#include "model/field_info.h"
#include "ui/toolkit/accessibility.h"
#include "ui/toolkit/caption.h"

// Qt
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace quillmoor;
namespace tk = quillmoor::toolkit;

void frmMain::nameForScreenReaders()
{
    struct Texts {
        QWidget* widget;
        const char* name;
        const char* description;
    };
    const Texts texts[] = {
        {ov(0), "Ovladat po tazich", "Ukaze tlacitka pro krokovani po jednotlivych tazich"},
        {ov(1), "Slide-show", "Ukaze tlacitka pro samocinne prehravani tahu"},
        {cmdBegin, "Prvni tah", "Ukaze prvni tah zaznamu"},
        {cmdBack, "O tah zpet", "Ukaze predchozi tah"},
        {cmdForw, "O tah vpred", "Ukaze dalsi tah"},
        {cmdEnd, "Posledni tah", "Ukaze posledni tah zaznamu"},
        {cmdSBegin, "Skok na prvni tah", "Ukaze prvni tah zaznamu, prehravani bezi dal"},
        {cmdRZ, "Prehravat zpet po 1 s", "Prehrava tahy pozpatku, jeden za sekundu"},
        {cmdZ, "Prehravat zpet po 5 s", "Prehrava tahy pozpatku, jeden za 5 sekund"},
        {cmdS, "Zastavit prehravani", "Zastavi prehravani na tahu, ktery je prave ukazan"},
        {cmdD, "Prehravat vpred po 5 s", "Prehrava tahy dopredu, jeden za 5 sekund"},
        {cmdRD, "Prehravat vpred po 1 s", "Prehrava tahy dopredu, jeden za sekundu"},
        {cmdSEnd, "Skok na posledni tah", "Ukaze posledni tah zaznamu, prehravani bezi dal"},
        {pHod, "Hodiny", "Cas ukazaneho tahu na 24hodinovem cifrniku"},
        {Frame2, "Zpusob videni", "Jak je mapa videt: vse, nebo jako jeden z tymu"},
        {o(0), "Jako louka", "Mapa, jak ji vidi tym louka, s mlhou valky"},
        {o(1), "Jako les", "Mapa, jak ji vidi tym les, s mlhou valky"},
        {o(2), "Videt vse", "Cela mapa bez mlhy valky"},
        {f, "Hraci", "Tahy, nektar, veleni a uzemi zvoleneho hrace"},
        {Frame1, "Info o policku", "Teren, vlastnik a armada zvoleneho policka"},
    };
    for (const Texts& t : texts)
        tk::SetAccessibleTexts(t.widget, t.name, t.description);
    // The three status labels keep their shown text as their name, which is what a
    // screen reader reads of a label; the description says what it is.
    lblTah->setAccessibleDescription(QStringLiteral("Cislo tahu a v zavorce pocet vsech tahu"));
    lblCas->setAccessibleDescription(QStringLiteral("Datum a cas tahu"));
    lbl->setAccessibleDescription(QStringLiteral("Popis tahu"));
    // The two fields take their names from their captions, which also give them their
    // access keys' place: "Hrac" for the list, "Policko" for the field box.
    Label1->setBuddy(cmbHraci);
    Label5->setBuddy(txtPolicko);
    cmbHraci->setAccessibleDescription(QStringLiteral("Vyber hrace, jehoz hodnoty se ukazou"));
    txtPolicko->setAccessibleDescription(QStringLiteral("Jmeno policka, napriklad C4"));
    // Each value label is labelled by the caption beside it, which also describes it.
    const std::pair<QLabel*, QLabel*> values[] = {
        {Label2, lblPocetTahu}, {Label3, lblMnozstviNektaru}, {lllllllllllllllllllllabel, lblVeleni},
        {Label4, lblVelikostUzemi}, {Label6, lblPTyp}, {Label7, lblPVlastnik},
        {Label8, lblPTypArmady}, {Label9, lblPPArmady},
    };
    for (const auto& [caption, value] : values) {
        caption->setBuddy(value);
        value->setAccessibleDescription(caption->text());
    }
    // Enter presses a focused button, as Space does.
    for (QPushButton* b : {cmdBegin, cmdBack, cmdForw, cmdEnd, cmdSBegin, cmdRZ, cmdZ, cmdS, cmdD, cmdRD, cmdSEnd})
        tk::PressOnEnter(b);
    // The tiles take the focus by Tab, in the order of their fields, and each is named by
    // the inspector's line for its field, asked when it is read: after every drawing it
    // tells what the tile shows under the view mode chosen.
    tk::PictureBox* tile = m(0);
    // Tab only: a click on a tile leaves the focus where it was, as before.
    tile->setFocusPolicy(Qt::TabFocus);
    tile->setDescriber([this](const tk::PictureBox& box) {
        // Asked by the accessibility layer at any time: nothing may be thrown out of here.
        const int k = box.property(tk::kIndexProperty).toInt();
        if (k < 1 || k > m_world.Cells.Last())
            return QString();
        try {
            return tk::Caption(DescribeFieldLine(m_world, k, viewMode()));
        } catch (...) {
            return QString();
        }
    });
    // The arrow keys move to the field beside the focused one, as the map shows it; at the
    // map's edge the focus stays.
    tile->setStepper([this](const tk::PictureBox& box, Qt::Key key) -> tk::PictureBox* {
        const int cols = m_world.MapCols;
        const int k = box.property(tk::kIndexProperty).toInt();
        if (cols < 1 || k < 1)
            return nullptr;
        const int column = (k - 1) % cols;
        int next = 0;
        switch (key) {
        case Qt::Key_Left:
            next = column > 0 ? k - 1 : 0;
            break;
        case Qt::Key_Right:
            next = column < cols - 1 ? k + 1 : 0;
            break;
        case Qt::Key_Up:
            next = k - cols;
            break;
        case Qt::Key_Down:
            next = k + cols;
            break;
        default:
            break;
        }
        // A field outside the grid (above the first row, below the last) has no tile.
        return next >= 1 && m.Exists(next) ? m(next) : nullptr;
    });
}
