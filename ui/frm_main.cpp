// frmMain: the layout of the window with every control at its designed place, Form_Load,
// the menu, and the opening of a replay.
//
// The layout is designed in twips for a client area of 6630 x 6375; Form_Load moves the
// slide-show row up onto the step row and shortens the window by that row, so in the
// running program the client area is 6000 twips high and only one of the two button rows
// is visible at a time. Nothing reacts to a resize.
#include "ui/frm_main.h"

// own
#include "engine/engine.h"
#include "model/replay_loader.h"
#include "model/version.h"
#include "ui/toolkit/caption.h"
#include "ui/toolkit/fit_label.h"
#include "ui/toolkit/fonts.h"
#include "ui/toolkit/twips.h"

// Qt
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

// std
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

using namespace quillmoor;
using toolkit::SetTwipsGeometry;
using toolkit::TwipsRect;

namespace {

constexpr double kDesignClientWidth = 6630;
constexpr double kDesignClientHeight = 6375;

// What the player list's edit field says while no player is chosen.
const QString kChoosePlayerHint = QStringLiteral("Zvolte hrace");

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignTop;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignTop;

// Captions are plain QLabels; the labels that show values are FitLabels.
template <typename Label = QLabel>
Label* MakeLabel(QWidget* parent, const char* name, const char* caption, Qt::Alignment alignment,
                 const TwipsRect& rect)
{
    auto* label = new Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setText(QString::fromUtf8(caption));
    SetTwipsGeometry(label, rect);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, const TwipsRect& rect)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    SetTwipsGeometry(button, rect);
    return button;
}

QRadioButton* MakeOption(QWidget* parent, const char* name, const char* caption, const TwipsRect& rect)
{
    auto* option = new QRadioButton(QString::fromUtf8(caption), parent);
    option->setObjectName(QString::fromLatin1(name));
    SetTwipsGeometry(option, rect);
    return option;
}

toolkit::Frame* MakeFrame(QWidget* parent, const char* name, const char* caption, const TwipsRect& rect)
{
    auto* frame = new toolkit::Frame(QString::fromUtf8(caption), parent);
    frame->setObjectName(QString::fromLatin1(name));
    SetTwipsGeometry(frame, rect);
    return frame;
}

}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), m_dialogs(toolkit::RealDialogs(this))
{
    setWindowTitle(QStringLiteral("Quillmoor - Replay v") + QLatin1String(kVersion));
    setWindowIcon(toolkit::WindowIcons());
    setFont(toolkit::DefaultFont());
    buildMenu();
    buildLayout();
    nameForScreenReaders();
    connectHandlers();
    Form_Load();
}

frmMain::~frmMain() = default;

void frmMain::buildMenu()
{
    mnuSoubor = menuBar()->addMenu(QStringLiteral("&Soubor"));
    mnuOtevritItem = mnuSoubor->addAction(QStringLiteral("&Otevrit"));
    mnuKonecItem = mnuSoubor->addAction(QStringLiteral("&Konec"));
}

void frmMain::buildLayout()
{
    m_client = new QWidget(this);
    setCentralWidget(m_client);
    QWidget* w = m_client;

    ov.Adopt(0, MakeOption(w, "ov(0)", "Ovladat po tazich", {240, 120, 2895, 255}));
    ov.Adopt(1, MakeOption(w, "ov(1)", "Slide-show", {3240, 120, 2895, 255}));
    ov(0)->setChecked(true);
    // Auto-exclusive options count every such button among their parent's descendants, and
    // the view modes in Frame2 are descendants of the client area too: without a group of
    // their own, a click on the chosen mode would unchoose it.
    auto* modes = new QButtonGroup(this);
    modes->addButton(ov(0));
    modes->addButton(ov(1));

    cmdBegin = MakeButton(w, "cmdBegin", "|<--", {720, 480, 735, 375});
    cmdBack = MakeButton(w, "cmdBack", "<----", {1440, 480, 1215, 375});
    lblTah = MakeLabel<toolkit::FitLabel>(w, "lblTah", "0", kCentre, {2760, 600, 975, 255});
    cmdForw = MakeButton(w, "cmdForw", "---->", {3840, 480, 1215, 375});
    cmdEnd = MakeButton(w, "cmdEnd", "-->|", {5040, 480, 735, 375});
    cmdSBegin = MakeButton(w, "cmdSBegin", "|<--", {600, 6000, 495, 375});
    cmdRZ = MakeButton(w, "cmdRZ", "<----", {1200, 6000, 855, 375});
    cmdZ = MakeButton(w, "cmdZ", "<--", {2040, 6000, 855, 375});
    cmdS = MakeButton(w, "cmdS", "II", {2880, 6000, 855, 375});
    cmdD = MakeButton(w, "cmdD", "-->", {3720, 6000, 855, 375});
    cmdRD = MakeButton(w, "cmdRD", "---->", {4560, 6000, 855, 375});
    cmdSEnd = MakeButton(w, "cmdSEnd", "-->|", {5520, 6000, 495, 375});
    for (QPushButton* b : {cmdBegin, cmdBack, cmdForw, cmdEnd})
        b->setEnabled(false);
    for (QPushButton* b : {cmdSBegin, cmdRZ, cmdZ, cmdS, cmdD, cmdRD, cmdSEnd}) {
        b->setEnabled(false);
        b->setVisible(false);
    }

    // The clock: its sunken 3-D border of 2 pixels leaves an inner height of 61 pixels,
    // and the background is the system colour of highlighted text.
    pHod = new ClockFace(w);
    pHod->setObjectName(QStringLiteral("pHod"));
    SetTwipsGeometry(pHod, {120, 960, 975, 975});

    lblCas = MakeLabel<toolkit::FitLabel>(w, "lblCas", "", kCentre, {1200, 840, 5295, 375});
    lblCas->setFont(toolkit::TimeFont());
    lbl = MakeLabel<toolkit::FitLabel>(w, "lbl", "", kCentre, {1200, 1200, 5295, 855});
    lbl->setWordWrap(true);

    Frame2 = MakeFrame(w, "Frame2", "Zpusob videni", {120, 2040, 6375, 615});
    o.Adopt(0, MakeOption(Frame2, "o(0)", "Jako louka", {120, 240, 1815, 255}));
    o.Adopt(1, MakeOption(Frame2, "o(1)", "Jako les", {2400, 240, 1815, 255}));
    o.Adopt(2, MakeOption(Frame2, "o(2)", "Videt vse", {4320, 240, 1815, 255}));
    o(2)->setChecked(true);

    f = MakeFrame(w, "f", "Hraci", {120, 2640, 2895, 1575});
    Label1 = MakeLabel(f, "Label1", "Hrac", kLeft, {120, 240, 975, 255});
    cmbHraci = new toolkit::FittedComboBox(f);
    cmbHraci->setObjectName(QStringLiteral("cmbHraci"));
    cmbHraci->setEditable(true);
    // The edit field only chooses; pressing Enter must not add an entry to the list.
    cmbHraci->setInsertPolicy(QComboBox::NoInsert);
    // Nor does typing complete a name: a typed text chooses nobody.
    cmbHraci->setCompleter(nullptr);
    // Nor does finishing the edit: an editable list of the toolkit chooses the entry that
    // reads exactly as the edit field when the field finishes editing (Enter, or the
    // focus leaving it). Here a typed name is typing whatever it spells; only picking
    // from the drop-down, by the mouse or the arrow keys, chooses a player.
    QObject::disconnect(cmbHraci->lineEdit(), &QLineEdit::editingFinished, cmbHraci, nullptr);
    cmbHraci->setEditText(kChoosePlayerHint);
    // Once a replay is open the list starts without a selection and its edit field is
    // empty; the hint keeps telling what the list is for.
    cmbHraci->lineEdit()->setPlaceholderText(kChoosePlayerHint);
    cmbHraci->setEnabled(false);
    SetTwipsGeometry(cmbHraci, {1320, 120, 1455, 315});
    toolkit::FitLineEditText(cmbHraci->lineEdit());
    addValueRows(f, {{&frmMain::Label2, "Label2", "Pocet tahu", 1095, &frmMain::lblPocetTahu, "lblPocetTahu", 1440, 1335},
                     {&frmMain::Label3, "Label3", "Mnozstvi nektaru", 1215, &frmMain::lblMnozstviNektaru,
                      "lblMnozstviNektaru", 1440, 1335},
                     {&frmMain::lllllllllllllllllllllabel, "lllllllllllllllllllllabel", "Veleni", 1335, &frmMain::lblVeleni,
                      "lblVeleni", 1440, 1335},
                     {&frmMain::Label4, "Label4", "Velikost uzemi", 1215, &frmMain::lblVelikostUzemi, "lblVelikostUzemi",
                      1320, 1455}});

    Frame1 = MakeFrame(w, "Frame1", "Info o policku", {120, 4320, 2895, 1575});
    Label5 = MakeLabel(Frame1, "Label5", "Policko", kLeft, {120, 240, 1215, 255});
    txtPolicko = new QLineEdit(Frame1);
    txtPolicko->setObjectName(QStringLiteral("txtPolicko"));
    txtPolicko->setAlignment(Qt::AlignCenter);
    txtPolicko->setMaxLength(3);
    txtPolicko->setEnabled(false);
    SetTwipsGeometry(txtPolicko, {1920, 200, 855, 285});
    addValueRows(Frame1, {{&frmMain::Label6, "Label6", "Typ", 1215, &frmMain::lblPTyp, "lblPTyp", 1560, 1215},
                          {&frmMain::Label7, "Label7", "Vlastnik", 1335, &frmMain::lblPVlastnik, "lblPVlastnik", 1440, 1335},
                          {&frmMain::Label8, "Label8", "Typ armady", 1335, &frmMain::lblPTypArmady, "lblPTypArmady", 1440, 1335},
                          {&frmMain::Label9, "Label9", "Pocet armady", 1335, &frmMain::lblPPArmady, "lblPPArmady", 1320, 1455}});

    // The map templates: hidden, never a field of the map.
    auto* tile = new toolkit::PictureBox(w);
    tile->setObjectName(QStringLiteral("m(0)"));
    SetTwipsGeometry(tile, {3240, 3120, 300, 300});
    tile->hide();
    m.Adopt(0, tile);
    QLabel* coordinate = MakeLabel(w, "l(0)", "A", kCentre, {5520, 3240, 150, 240});
    coordinate->setFont(toolkit::CoordinateFont());
    coordinate->hide();
    l.Adopt(0, coordinate);

    // Labels lie beneath buttons: in slide-show mode cmdS covers most of lblTah.
    for (QPushButton* b : {cmdBegin, cmdBack, cmdForw, cmdEnd, cmdSBegin, cmdRZ, cmdZ, cmdS, cmdD, cmdRD, cmdSEnd})
        b->raise();

    resize(toolkit::TwipsToPixels(kDesignClientWidth),
           menuBar()->sizeHint().height() + toolkit::TwipsToPixels(kDesignClientHeight));
}

void frmMain::addValueRows(QWidget* frame, std::initializer_list<ValueRow> rows)
{
    // The rows stand every 240 twips from 480, under the frame's edit field.
    double top = 480;
    for (const ValueRow& row : rows) {
        this->*row.caption = MakeLabel(frame, row.captionName, row.captionText, kLeft, {120, top, row.captionWidth, 255});
        this->*row.value =
            MakeLabel<toolkit::FitLabel>(frame, row.valueName, "", kRight, {row.valueLeft, top, row.valueWidth, 255});
        top += 240;
    }
}

void frmMain::connectHandlers()
{
    // Every entry goes through RunHandler, which refuses it while another handler (a
    // step with its message box, the opening with its dialog) is still open.
    const auto entry = [this](void (frmMain::*handler)()) {
        return [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); };
    };
    connect(mnuOtevritItem, &QAction::triggered, this, entry(&frmMain::mnuOtevritItem_Click));
    connect(mnuKonecItem, &QAction::triggered, this, entry(&frmMain::mnuKonecItem_Click));
    o.OnClick([this](int index) { RunHandler([this, index] { o_Click(index); }); });
    m.OnClick([this](int index) { RunHandler([this, index] { m_Click(index); }); });
    // The mode is chosen, not merely clicked: a click on the mode already chosen does not
    // stop a running show.
    for (int index : {0, 1}) {
        connect(ov(index), &QRadioButton::toggled, this, [this, index](bool chosen) {
            if (chosen)
                RunHandler([this, index] { ov_Click(index); });
        });
    }
    const std::pair<QPushButton*, void (frmMain::*)()> buttons[] = {
        {cmdBegin, &frmMain::cmdBegin_Click}, {cmdBack, &frmMain::cmdBack_Click},
        {cmdForw, &frmMain::cmdForw_Click},   {cmdEnd, &frmMain::cmdEnd_Click},
        {cmdSBegin, &frmMain::cmdSBegin_Click}, {cmdRZ, &frmMain::cmdRZ_Click},
        {cmdZ, &frmMain::cmdZ_Click},         {cmdS, &frmMain::cmdS_Click},
        {cmdD, &frmMain::cmdD_Click},         {cmdRD, &frmMain::cmdRD_Click},
        {cmdSEnd, &frmMain::cmdSEnd_Click},
    };
    for (const auto& [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, entry(handler));
    connect(cmbHraci, &QComboBox::activated, this, entry(&frmMain::cmbHraci_Click));
    // Typing only: a text set from code is set inside a handler, which runs the change
    // itself.
    connect(cmbHraci->lineEdit(), &QLineEdit::textEdited, this, entry(&frmMain::cmbHraci_Typed));
    // On typing and on a text set from code alike.
    connect(txtPolicko, &QLineEdit::textChanged, this, entry(&frmMain::txtPolicko_Change));
    tSlide.OnTick(entry(&frmMain::tSlide_Timer));
}

bool frmMain::RunHandler(const std::function<void()>& handler)
{
    return m_guard.Run(handler, [this](const QString& description) { m_dialogs.message(description); });
}

MessageSink frmMain::messageSink()
{
    return [this](const std::string& text) { m_dialogs.message(QString::fromStdString(text)); };
}

int frmMain::TileImageNumber(int k) const
{
    return il.NumberOf(m(k)->picture());
}

void frmMain::Form_Load()
{
    const double stepRowTop = toolkit::TwipsTop(cmdForw);
    for (QPushButton* b : {cmdSBegin, cmdZ, cmdRZ, cmdS, cmdD, cmdRD, cmdSEnd})
        toolkit::SetTwipsTop(b, stepRowTop);
    // The bottom row is empty now: the window loses one button row of height.
    resize(width(), height() - toolkit::TwipsToPixels(toolkit::TwipsHeight(cmdD)));
}

void frmMain::mnuKonecItem_Click()
{
    QApplication::exit(0);
}

void frmMain::takeDownGrid()
{
    // Read the highest index once: removing shrinks it.
    const int tiles = m.UBound();
    for (int i = 1; i <= tiles; ++i) {
        if (m.Exists(i))
            m.Unload(i);
    }
    const int labels = l.UBound();
    for (int i = 1; i <= labels; ++i) {
        if (l.Exists(i))
            l.Unload(i);
    }
}

void frmMain::showNoReplay()
{
    CurrentEvent = 0;
    tSlide.SetEnabled(false);
    lbl->clear();
    lblCas->clear();
    lblTah->setText(QStringLiteral("0"));
    pHod->clear();
    UpdateButtons();
    cmdS->setEnabled(false);
    txtPolicko->clear();
    txtPolicko->setEnabled(false);
    cmbHraci->clear();
    cmbHraci->setEditText(kChoosePlayerHint);
    cmbHraci->setEnabled(false);
    for (toolkit::FitLabel* value : {lblPocetTahu, lblMnozstviNektaru, lblVeleni, lblVelikostUzemi, lblPTyp, lblPVlastnik,
                          lblPTypArmady, lblPPArmady})
        value->clear();
}

void frmMain::mnuOtevritItem_Click()
{
    const auto failure = CatchFailure([&] {
        const QString path = m_dialogs.openFile();
        // A cancelled dialog changes nothing: the replay on show stays, grid and all.
        if (path.isEmpty())
            return;
        takeDownGrid();
        const MessageSink sink = messageSink();
        LoadReplay(m_world, QFile::encodeName(path).toStdString(), sink);
        CurrentEvent = 1;
        ApplyEvent(m_world, CurrentEvent, sink);
        // A load that left no event: applying event 1 has just said that there is none
        // (after the loader's own message, if any), so the user sees the file was read.
        // There is nothing to show.
        if (m_world.EventCount < 1) {
            showNoReplay();
            return;
        }
        RefreshAr();
        txtPolicko->setEnabled(true);
        cmbHraci->setEnabled(true);
        change_info();
        UpdateButtons();
        cmdS->setEnabled(false);
    });
    if (!failure)
        return;
    // The opening's own failure path: the bare description; what was done stays done.
    // Only the navigation is brought in line with the list now loaded, so that the buttons
    // of the replay shown before cannot step outside it.
    if (CurrentEvent >= 1 && CurrentEvent <= m_world.EventCount)
        UpdateButtons();
    m_dialogs.message(QString::fromStdString(failure->description));
}
