// The window at start: every control at its designed place and size (in twips, relative
// to its container), its caption, enabled and visible state; the client area after
// Form_Load; the menu; the fonts.
// own
#include "ui_test_support.h"
#include "ui/frm_main.h"
#include "ui/toolkit/frame.h"
#include "ui/toolkit/twips.h"

// Qt
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace quillmoor;
using toolkit::TwipsRect;

namespace {

// Tries one widget class after another, since each stores its text under a different getter;
// qobject_cast gives null on a mismatch and the next class is tried. The result goes straight into
// the caption comparison of controlAtStart.
QString CaptionOf(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->text();
    // QAbstractButton is the common base of QPushButton and QRadioButton, so this one branch
    // serves the cmd buttons and the option buttons alike.
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto* frame = qobject_cast<const toolkit::Frame*>(w))
        return frame->caption();
    if (auto* edit = qobject_cast<const QLineEdit*>(w))
        return edit->text();
    // For an editable combo box currentText() is the text of its edit field, not of a list item.
    // That is how cmbHraci can report "Zvolte hrace" while its list is still empty.
    if (auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->currentText();
    // A null QString compares equal to an empty one, so a widget of another class matches a row
    // whose caption is "".
    return QString();
}

}  // namespace

// Qt Test runs the private slots in the order declared, initTestCase() once before the rest. Each
// test builds its own frmMain, so no test depends on what an earlier one clicked or changed.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { uitest::QuietOffscreenSizeHintNotice(); }
    // Qt Test pairs this with controlAtStart() by the _data suffix and runs that slot once for
    // each row; renaming one means renaming the other.
    void controlAtStart_data();
    void controlAtStart();
    void windowAtStart();
    void optionButtonsAtStart();
    void menu();
    void fonts();
};

void MainWindowTest::controlAtStart_data()
{
    // Column names and types must agree with the QFETCH lines of controlAtStart(), which look the
    // values up by name.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("container");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");

    // The double parameters matter: they turn the integer literals of the rows into the double
    // that the columns declare. Streaming a plain int into such a column would stop the run with a
    // type mismatch.
    const auto row = [](const char* name, const char* container, double left, double top, double width,
                        double height, const char* caption, bool enabled, bool visible) {
        // The name serves twice, as the tag printed with a failure and as the object name to
        // search for, so the index in "ov(0)" is part of the object name.
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(container) << left << top << width
                            << height << QString::fromUtf8(caption) << enabled << visible;
    };
    // On the window; the slide-show row sits on the step row after Form_Load.
    row("ov(0)", "", 240, 120, 2895, 255, "Ovladat po tazich", true, true);
    row("ov(1)", "", 3240, 120, 2895, 255, "Slide-show", true, true);
    row("cmdBegin", "", 720, 480, 735, 375, "|<--", false, true);
    row("cmdBack", "", 1440, 480, 1215, 375, "<----", false, true);
    row("lblTah", "", 2760, 600, 975, 255, "0", true, true);
    row("cmdForw", "", 3840, 480, 1215, 375, "---->", false, true);
    row("cmdEnd", "", 5040, 480, 735, 375, "-->|", false, true);
    row("cmdSBegin", "", 600, 480, 495, 375, "|<--", false, false);
    row("cmdRZ", "", 1200, 480, 855, 375, "<----", false, false);
    row("cmdZ", "", 2040, 480, 855, 375, "<--", false, false);
    // This button spans 2880 to 3735 across and 480 to 855 down, while lblTah spans 2760 to 3735
    // and 600 to 855. They overlap, hence the stacking check in windowAtStart().
    row("cmdS", "", 2880, 480, 855, 375, "II", false, false);
    row("cmdD", "", 3720, 480, 855, 375, "-->", false, false);
    row("cmdRD", "", 4560, 480, 855, 375, "---->", false, false);
    row("cmdSEnd", "", 5520, 480, 495, 375, "-->|", false, false);
    row("pHod", "", 120, 960, 975, 975, "", true, true);
    row("lblCas", "", 1200, 840, 5295, 375, "", true, true);
    row("lbl", "", 1200, 1200, 5295, 855, "", true, true);
    row("Frame2", "", 120, 2040, 6375, 615, "Zpusob videni", true, true);
    row("f", "", 120, 2640, 2895, 1575, "Hraci", true, true);
    row("Frame1", "", 120, 4320, 2895, 1575, "Info o policku", true, true);
    // Element 0 of m and of l exists from the start but stays hidden; the tiles of a map are
    // numbered from 1.
    row("m(0)", "", 3240, 3120, 300, 300, "", true, false);
    row("l(0)", "", 5520, 3240, 150, 240, "A", true, false);
    // In Frame2.
    row("o(0)", "Frame2", 120, 240, 1815, 255, "Jako louka", true, true);
    row("o(1)", "Frame2", 2400, 240, 1815, 255, "Jako les", true, true);
    row("o(2)", "Frame2", 4320, 240, 1815, 255, "Videt vse", true, true);
    // In f.
    row("Label1", "f", 120, 240, 975, 255, "Hrac", true, true);
    row("cmbHraci", "f", 1320, 120, 1455, 315, "Zvolte hrace", false, true);
    row("Label2", "f", 120, 480, 1095, 255, "Pocet tahu", true, true);
    row("lblPocetTahu", "f", 1440, 480, 1335, 255, "", true, true);
    row("Label3", "f", 120, 720, 1215, 255, "Mnozstvi nektaru", true, true);
    row("lblMnozstviNektaru", "f", 1440, 720, 1335, 255, "", true, true);
    row("lllllllllllllllllllllabel", "f", 120, 960, 1335, 255, "Veleni", true, true);
    row("lblVeleni", "f", 1440, 960, 1335, 255, "", true, true);
    row("Label4", "f", 120, 1200, 1215, 255, "Velikost uzemi", true, true);
    row("lblVelikostUzemi", "f", 1320, 1200, 1455, 255, "", true, true);
    // In Frame1.
    row("Label5", "Frame1", 120, 240, 1215, 255, "Policko", true, true);
    row("txtPolicko", "Frame1", 1920, 200, 855, 285, "", false, true);
    row("Label6", "Frame1", 120, 480, 1215, 255, "Typ", true, true);
    row("lblPTyp", "Frame1", 1560, 480, 1215, 255, "", true, true);
    row("Label7", "Frame1", 120, 720, 1335, 255, "Vlastnik", true, true);
    row("lblPVlastnik", "Frame1", 1440, 720, 1335, 255, "", true, true);
    row("Label8", "Frame1", 120, 960, 1335, 255, "Typ armady", true, true);
    row("lblPTypArmady", "Frame1", 1440, 960, 1335, 255, "", true, true);
    row("Label9", "Frame1", 120, 1200, 1335, 255, "Pocet armady", true, true);
    row("lblPPArmady", "Frame1", 1320, 1200, 1455, 255, "", true, true);
}

// Checks one row of the table. A failed check returns from the slot at once, so later lines may
// rely on the earlier ones, and the remaining rows still run.
void MainWindowTest::controlAtStart()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(bool, visible);

    frmMain window;
    // isVisible() is true only when the ancestors are shown too, so without this every row
    // expecting a visible control would fail.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* control = window.findChild<QWidget*>(name);
    // Ends the row here with the missing name as message; the lines below dereference the pointer.
    QVERIFY2(control, qPrintable(name));
    // An empty container stands for the central widget. A container name that is not found gives
    // null, which cannot equal the parent of a control found inside the window, so the next check
    // fails.
    const QWidget* expectedParent = container.isEmpty() ? window.centralWidget() : window.findChild<QWidget*>(container);
    QCOMPARE(control->parentWidget(), expectedParent);
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    QCOMPARE(toolkit::TwipsGeometry(control), (TwipsRect{left, top, width, height}));
    QCOMPARE(CaptionOf(control), caption);
    // Qt reports a child as disabled when its container is, so an enabled row inside a frame also
    // requires that frame to be enabled.
    QCOMPARE(control->isEnabled(), enabled);
    QCOMPARE(control->isVisible(), visible);
}

void MainWindowTest::windowAtStart()
{
    frmMain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Quillmoor - Replay v1.1"));
    QVERIFY(!window.windowIcon().isNull());
    // The client area below the menu: 6630 wide, 6000 high once the bottom row is gone.
    QCOMPARE(toolkit::TwipsWidth(window.centralWidget()), 6630.0);
    QCOMPARE(toolkit::TwipsHeight(window.centralWidget()), 6000.0);
    // 0 means that no event has been reached; opening a replay moves to event 1. The cast is
    // needed because QCOMPARE wants both sides of one type.
    QCOMPARE(window.CurrentEvent, int16_t(0));
    QVERIFY(!window.tSlide.Enabled());
    QCOMPARE(window.tSlide.Interval(), 0);
    // An upper bound of 0 means that only the hidden element 0 exists, with no map tiles or labels
    // created yet.
    QCOMPARE(window.m.UBound(), 0);
    QCOMPARE(window.l.UBound(), 0);
    QCOMPARE(window.cmbHraci->count(), 0);
    QVERIFY(window.cmbHraci->isEditable());
    QCOMPARE(window.txtPolicko->maxLength(), 3);
    // In slide-show mode the stop button covers the event counter: labels lie beneath.
    const QList<QObject*> order = window.centralWidget()->children();
    // Among siblings Qt paints later children over earlier ones, so a smaller index means lying
    // beneath.
    QVERIFY(order.indexOf(window.lblTah) < order.indexOf(window.cmdS));
}

// The window is never shown here, as checked states do not need it. The click is aimed near the
// left edge because a radio button ignores clicks beyond its indicator and text, and the default
// target, the centre of a wide control, could miss both.
void MainWindowTest::optionButtonsAtStart()
{
    frmMain window;
    QVERIFY(window.ov(0)->isChecked());
    QVERIFY(!window.ov(1)->isChecked());
    QVERIFY(!window.o(0)->isChecked());
    QVERIFY(!window.o(1)->isChecked());
    QVERIFY(window.o(2)->isChecked());
    // The two groups are exclusive each on its own.
    QTest::mouseClick(window.o(1), Qt::LeftButton, {}, QPoint(5, 8));
    QVERIFY(window.o(1)->isChecked());
    QVERIFY(!window.o(2)->isChecked());
    // The click in Frame2 must leave the choice on the window itself untouched.
    QVERIFY(window.ov(0)->isChecked());
}

void MainWindowTest::menu()
{
    frmMain window;
    const QList<QAction*> top = window.menuBar()->actions();
    QCOMPARE(top.size(), 1);
    QCOMPARE(top.first()->text(), QStringLiteral("&Soubor"));
    const QList<QAction*> items = window.mnuSoubor->actions();
    // Separators count as actions too, so 2 also rules out a separator between the items. The
    // check also guards the indexing below.
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0], window.mnuOtevritItem);
    QCOMPARE(items[0]->text(), QStringLiteral("&Otevrit"));
    QCOMPARE(items[1], window.mnuKonecItem);
    QCOMPARE(items[1]->text(), QStringLiteral("&Konec"));
    // The & in a caption only marks the mnemonic letter and does not set shortcut(), so the two
    // checks do not conflict.
    for (QAction* item : items)
        QVERIFY(item->shortcut().isEmpty());
}

void MainWindowTest::fonts()
{
    frmMain window;
    // QFont::family() returns the family asked for, whether or not it is installed, so these
    // comparisons hold on a machine without the font. Only QFontInfo, used further down, tells
    // which face is really drawn.
    QCOMPARE(window.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(window.font().pointSize(), 8);
    QCOMPARE(window.l(0)->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(window.l(0)->font().pointSize(), 12);
    QVERIFY(!window.l(0)->font().bold());
    QCOMPARE(window.lblCas->font().family(), QStringLiteral("Comic Sans MS"));
    QCOMPARE(window.lblCas->font().pointSize(), 12);
    QVERIFY(window.lblCas->font().bold());
    // The longest caption fits its label in whatever face stands in.
    QVERIFY(window.Label3->fontMetrics().horizontalAdvance(window.Label3->text()) <= window.Label3->width());
    // A free stand-in is found for the comic face of the event time.
    const QString timeFace = QFontInfo(window.lblCas->font()).family();
    QVERIFY2(timeFace == QStringLiteral("Comic Sans MS") || timeFace == QStringLiteral("Comic Neue"),
             qPrintable(timeFace));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
