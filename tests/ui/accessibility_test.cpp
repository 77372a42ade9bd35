// What a screen reader and the keyboard get of the window: the accessible name of every
// control (the step row and the slide-show row told apart), the captions that name the two
// fields, the value labels labelled by their captions, the map's tiles reached by Tab and
// named by the field inspector's line for their field under the view mode shown, the arrow
// keys moving the focus to the neighbour tile (the screen reader's focused object and its
// name following), Enter on a tile as a click, and Enter on a focused button pressing it.
// own (the window first: moc of Qt 6.4 cannot parse <concepts> when a core header is
// the first thing it reads)
#include "ui/frm_main.h"
#include "model/field_info.h"
#include "ui_test_support.h"

// Qt
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace quillmoor;
using namespace quillmoor::uitest;

namespace {

QString AccessibleText(QWidget* widget, QAccessible::Text text)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(text) : QStringLiteral("<no interface>");
}

QWidget* Named(frmMain& w, const char* objectName)
{
    return w.findChild<QWidget*>(QString::fromLatin1(objectName));
}

// The same map as the field inspector's test: five columns, three rows.
const QString kMap = "Na2 B.0 Sb3 X.0 N.0/_a0 Qa1 Nb- No4 X.0/Ng7 N.0 Bb0 N.0 Sb1";

}  // namespace

class AccessibilityTest : public WindowTest {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QuietOffscreenSizeHintNotice();
        m_expectNoMessages = true;
    }

    void everyControlIsNamed_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        const char* rows[][2] = {
            {"cmdBegin", "Prvni tah"},
            {"cmdBack", "O tah zpet"},
            {"cmdForw", "O tah vpred"},
            {"cmdEnd", "Posledni tah"},
            {"cmdSBegin", "Skok na prvni tah"},
            {"cmdRZ", "Prehravat zpet po 1 s"},
            {"cmdZ", "Prehravat zpet po 5 s"},
            {"cmdS", "Zastavit prehravani"},
            {"cmdD", "Prehravat vpred po 5 s"},
            {"cmdRD", "Prehravat vpred po 1 s"},
            {"cmdSEnd", "Skok na posledni tah"},
            {"ov(0)", "Ovladat po tazich"},
            {"ov(1)", "Slide-show"},
            {"o(0)", "Jako louka"},
            {"o(1)", "Jako les"},
            {"o(2)", "Videt vse"},
            {"Frame2", "Zpusob videni"},
            {"f", "Hraci"},
            {"Frame1", "Info o policku"},
            {"pHod", "Hodiny"},
            // Named by the caption beside it.
            {"txtPolicko", "Policko"},
            // The status labels are read as what they show.
            {"lblTah", "0"},
        };
        for (const auto& row : rows)
            QTest::newRow(row[0]) << QString::fromLatin1(row[0]) << QString::fromLatin1(row[1]);
    }

    void everyControlIsNamed()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QWidget* widget = Named(*m_window, control.toLatin1().constData());
        QVERIFY(widget);
        QCOMPARE(AccessibleText(widget, QAccessible::Name), name);
        if (control != QLatin1String("lblTah") && !control.startsWith(QLatin1String("cmb")) &&
            !control.startsWith(QLatin1String("txt")))
            QVERIFY2(!AccessibleText(widget, QAccessible::Description).isEmpty(), "no description");
    }

    // No two controls a person can reach share a name, though both button rows share
    // their captions.
    void namesAreDistinct()
    {
        frmMain& w = *m_window;
        QStringList names;
        for (QWidget* b : std::initializer_list<QWidget*>{w.cmdBegin, w.cmdBack, w.cmdForw, w.cmdEnd, w.cmdSBegin, w.cmdRZ,
                                                          w.cmdZ, w.cmdS, w.cmdD, w.cmdRD, w.cmdSEnd, w.ov(0), w.ov(1),
                                                          w.o(0), w.o(1), w.o(2), w.cmbHraci, w.txtPolicko}) {
            const QString name = AccessibleText(b, QAccessible::Name);
            QVERIFY2(!names.contains(name), qPrintable(name));
            names << name;
        }
    }

    // Each value label is labelled by its caption, and a screen reader reads the value as
    // its name.
    void valuesAreLabelledByTheirCaptions()
    {
        frmMain& w = *m_window;
        const std::pair<QLabel*, QLabel*> rows[] = {
            {w.Label2, w.lblPocetTahu}, {w.Label3, w.lblMnozstviNektaru}, {w.lllllllllllllllllllllabel, w.lblVeleni},
            {w.Label4, w.lblVelikostUzemi}, {w.Label6, w.lblPTyp}, {w.Label7, w.lblPVlastnik},
            {w.Label8, w.lblPTypArmady}, {w.Label9, w.lblPPArmady},
        };
        for (const auto& [caption, value] : rows) {
            value->setText(QStringLiteral("42"));
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(value);
            QVERIFY(iface);
            QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("42"));
            QCOMPARE(iface->text(QAccessible::Description), caption->text());
            bool labelled = false;
            for (const auto& [other, relation] : iface->relations(QAccessible::Label))
                labelled = labelled || other->object() == caption;
            QVERIFY2(labelled, qPrintable(caption->text()));
        }
    }

    // The two fields are labelled by their captions: the list by "Hrac" (on Linux a list's
    // name is its text, and the label comes as the relation), the field box by "Policko".
    void fieldsAreLabelledByTheirCaptions()
    {
        frmMain& w = *m_window;
        const std::pair<QLabel*, QWidget*> rows[] = {{w.Label1, w.cmbHraci}, {w.Label5, w.txtPolicko}};
        for (const auto& [caption, field] : rows) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
            QVERIFY(iface);
            bool labelled = false;
            for (const auto& [other, relation] : iface->relations(QAccessible::Label))
                labelled = labelled || (other->object() == caption && other->text(QAccessible::Name) == caption->text());
            QVERIFY2(labelled, qPrintable(caption->text()));
        }
        QCOMPARE(w.Label1->text(), QStringLiteral("Hrac"));
        QCOMPARE(w.Label5->text(), QStringLiteral("Policko"));
    }

    // The tiles are named by the inspector's line for their field, under the view mode the
    // map was last drawn in: the names follow the mode.
    void tilesAreNamedByTheInspectorsLine_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("name");
        QTest::newRow("all A0") << 2 << 1 << "A0: Typ Normalni, Vlastnik Ales, Typ armady Beruška, Pocet armady 2";
        QTest::newRow("all D0") << 2 << 4 << "D0: Nedobytne pole";
        QTest::newRow("all B0") << 2 << 2 << "B0: volne uzemi";
        QTest::newRow("as les C0") << 1 << 3 << "C0: Typ Skala, Vlastnik Bara, Typ armady neznamy, Pocet armady neznamo";
        QTest::newRow("as les E2") << 1 << 15 << "E2: nezname uzemi";
        QTest::newRow("as louka C0") << 0 << 3 << "C0: Typ Skala, Vlastnik Bara, Typ armady Beruška, Pocet armady 3";
    }

    void tilesAreNamedByTheInspectorsLine()
    {
        QFETCH(int, mode);
        QFETCH(int, tile);
        QFETCH(QString, name);
        frmMain& w = *m_window;
        SetUpMap(w, kMap, QStringLiteral("Z8"), QStringLiteral("Z9"));
        ClickVisible(w.o(mode == 2 ? 0 : 2));
        ClickVisible(w.o(mode));
        QCOMPARE(AccessibleText(w.m(tile), QAccessible::Name), name);
        QCOMPARE(AccessibleText(w.m(tile), QAccessible::Name),
                 QString::fromStdString(DescribeFieldLine(w.world(), tile, w.viewMode())));
    }

    // Tab leads from the field box onto the tiles, one field after another; Enter on a
    // focused tile is its click, and the inspector shows that field. A click with the
    // mouse takes no focus.
    void theKeyboardReachesTheTiles()
    {
        frmMain& w = *m_window;
        tabOntoTheMap(2);
        if (QTest::currentTestFailed())
            return;
        for (int k = 2; k <= 15; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.m(k)));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.m(14)));
        QTest::keyClick(w.m(14), Qt::Key_Return);
        QCOMPARE(w.txtPolicko->text(), QStringLiteral("D2"));
        QCOMPARE(w.lblPVlastnik->text(), QStringLiteral("volne uzemi"));
        QTest::keyClick(w.m(3), Qt::Key_Space);
        QCOMPARE(w.txtPolicko->text(), QStringLiteral("C0"));
        ClickVisible(w.m(1));
        QCOMPARE(w.txtPolicko->text(), QStringLiteral("A0"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.m(14)));
    }

    // The arrow keys walk over the map: each moves the focus to the tile beside the
    // focused one, at the edge the focus stays; the keypad's arrows do the same, an arrow
    // with Ctrl or Shift does nothing. The focused tile is what a screen reader finds
    // focused, named by the inspector's line for its field in the mode shown.
    void arrowKeysMoveOverTheMap()
    {
        frmMain& w = *m_window;
        tabOntoTheMap(1);
        if (QTest::currentTestFailed())
            return;

        // What a screen reader asks of the window when the focus moves: its focused child.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&w);
        QVERIFY(window);

        struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int tile;  // the tile focused after the key; fields 1..15, five in a row
        };
        const Step walk[] = {
            {Qt::Key_Left, Qt::NoModifier, 1},  {Qt::Key_Up, Qt::NoModifier, 1},
            {Qt::Key_Right, Qt::NoModifier, 2}, {Qt::Key_Down, Qt::NoModifier, 7},
            {Qt::Key_Down, Qt::NoModifier, 12}, {Qt::Key_Down, Qt::NoModifier, 12},
            {Qt::Key_Right, Qt::KeypadModifier, 13}, {Qt::Key_Right, Qt::NoModifier, 14},
            {Qt::Key_Right, Qt::NoModifier, 15}, {Qt::Key_Right, Qt::NoModifier, 15},
            {Qt::Key_Up, Qt::NoModifier, 10},   {Qt::Key_Left, Qt::ControlModifier, 10},
            {Qt::Key_Up, Qt::ShiftModifier, 10}, {Qt::Key_Up, Qt::KeypadModifier, 5},
            {Qt::Key_Up, Qt::NoModifier, 5},    {Qt::Key_Left, Qt::NoModifier, 4},
            {Qt::Key_Down, Qt::NoModifier, 9},  {Qt::Key_Left, Qt::NoModifier, 8},
            {Qt::Key_Left, Qt::NoModifier, 7},  {Qt::Key_Left, Qt::NoModifier, 6},
            {Qt::Key_Left, Qt::NoModifier, 6},  {Qt::Key_Up, Qt::NoModifier, 1},
        };
        int at = 1;
        for (const Step& step : walk) {
            const QString where = QStringLiteral("key %1 from tile %2").arg(step.key, 0, 16).arg(at);
            QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
            QVERIFY2(QApplication::focusWidget() == w.m(step.tile), qPrintable(where));
            QAccessibleInterface* focused = window->focusChild();
            QVERIFY2(focused && focused->object() == w.m(step.tile), qPrintable(where));
            QCOMPARE(focused->text(QAccessible::Name),
                     QString::fromStdString(DescribeFieldLine(w.world(), step.tile, ViewMode::AsLes)));
            at = step.tile;
        }
        // The names follow the view mode: C0 is Bara's, whose army "les" does not see.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.m(3)));
        QCOMPARE(AccessibleText(w.m(3), QAccessible::Name),
                 QStringLiteral("C0: Typ Skala, Vlastnik Bara, Typ armady neznamy, Pocet armady neznamo"));
        ClickVisible(w.o(0));
        QCOMPARE(AccessibleText(w.m(3), QAccessible::Name),
                 QStringLiteral("C0: Typ Skala, Vlastnik Bara, Typ armady Beruška, Pocet armady 3"));
        // Enter on the tile the arrows reached chooses its field.
        w.m(3)->setFocus();
        QTest::keyClick(w.m(3), Qt::Key_Return);
        QCOMPARE(w.txtPolicko->text(), QStringLiteral("C0"));
    }

    // Enter, Return and the keypad's Enter press a focused button as Space does; with a
    // modifier they do not.
    void enterPressesAFocusedButton()
    {
        frmMain& w = *m_window;
        OpenThroughMenu(w, *m_dialogs, ExamplePath(QStringLiteral("complete-game.txt")));
        QCOMPARE(w.CurrentEvent, int16_t(1));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.cmdForw->setFocus();
        QTest::keyClick(w.cmdForw, Qt::Key_Return);
        QCOMPARE(w.CurrentEvent, int16_t(2));
        QTest::keyClick(w.cmdForw, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(w.CurrentEvent, int16_t(3));
        QTest::keyClick(w.cmdForw, Qt::Key_Space);
        QCOMPARE(w.CurrentEvent, int16_t(4));
        QTest::keyClick(w.cmdForw, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(w.CurrentEvent, int16_t(4));
        w.cmdBegin->setFocus();
        QTest::keyClick(w.cmdBegin, Qt::Key_Enter);
        QCOMPARE(w.CurrentEvent, int16_t(1));
    }

private:
    // The map laid out and drawn in view mode o(mode), the window active, and Tab pressed
    // in the field box, which leads onto the first tile.
    void tabOntoTheMap(int mode)
    {
        frmMain& w = *m_window;
        SetUpMap(w, kMap, QStringLiteral("Z8"), QStringLiteral("Z9"));
        ClickVisible(w.o(mode));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.txtPolicko->setEnabled(true);
        w.txtPolicko->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.txtPolicko));
        QTest::keyClick(w.txtPolicko, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.m(1)));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
