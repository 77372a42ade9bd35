// Opening a replay through "&Soubor" / "&Otevrit": event 1 shown, the grid built at its
// place with its labels and every tile showing the plain picture; a second opening
// replacing the grid; a cancelled dialog changing nothing; the loader's, the engine's and
// the opening's own messages, each once; and one handler at a time while a dialog or a
// box of the opening is open.
// own (the window first: moc of Qt 6.4 cannot parse <concepts> when a core header is
// the first thing it reads)
#include "ui/frm_main.h"
#include "model/cell_address.h"
#include "ui/toolkit/caption.h"
#include "ui/toolkit/twips.h"
#include "ui_test_support.h"

// Qt
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// std
#include <string>
#include <vector>

using namespace quillmoor;
using namespace quillmoor::uitest;
using toolkit::TwipsRect;

namespace {

// The worked example of the file format: 6 x 5 fields, 11 events once the loader has
// added "start", two "add_rounds", "end_hld_fire" and the closing "end".
const std::vector<std::string> kMlyn = {
    ";Mlyn;2;6;5;3",
    "2003-10-03-09-00-00;create_world;NNNNNNNBSNNNNXXNNNNNNBNNNNSNNN",
    "2003-10-03-09-05-12;create_hq;Brouk;les;B1",
    "2003-10-03-09-40-30;create_hq;Cvrcek;louka;E3",
    "",
    "2003-10-03-11-15-00;buy;B1;Beruška;5",
    "2003-10-03-13-02-45;move;B1;B2;3",
    "2003-11-03-10-20-00;attack;B2;C2;3;1;2",
};

QList<QPushButton*> BackwardGroup(const frmMain& w)
{
    return {w.cmdBack, w.cmdBegin, w.cmdSBegin, w.cmdZ, w.cmdRZ};
}

QList<QPushButton*> ForwardGroup(const frmMain& w)
{
    return {w.cmdForw, w.cmdEnd, w.cmdSEnd, w.cmdD, w.cmdRD};
}

// Every tile of the grid shows picture 2 and is visible.
void VerifyPlainGrid(const frmMain& w, int tiles)
{
    QCOMPARE(w.m.UBound(), tiles);
    for (int k = 1; k <= tiles; ++k) {
        QCOMPARE(w.TileImageNumber(k), tile::kFreeLand);
        QVERIFY(w.m(k)->isVisible());
    }
}

// The window shows no replay: no grid, navigation off, labels and lists as at start.
void VerifyNoReplayShown(const frmMain& w)
{
    QCOMPARE(w.m.UBound(), 0);
    QCOMPARE(w.l.UBound(), 0);
    QCOMPARE(w.lblTah->text(), QStringLiteral("0"));
    QCOMPARE(w.lbl->text(), QString());
    QCOMPARE(w.lblCas->text(), QString());
    for (QPushButton* b : BackwardGroup(w) + ForwardGroup(w) + QList<QPushButton*>{w.cmdS})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(!w.txtPolicko->isEnabled());
    QVERIFY(!w.cmbHraci->isEnabled());
    QCOMPARE(w.cmbHraci->currentText(), QStringLiteral("Zvolte hrace"));
}

}  // namespace

class OpeningTest : public WindowTest {
    Q_OBJECT
private slots:
    void initTestCase() { QuietOffscreenSizeHintNotice(); }

    void opensAFixtureAtEventOne();
    void showsTheTextOfEventOne();
    void oneEventReplayDisablesBothGroups();
    void gridGeometryAndLabels_data();
    void gridGeometryAndLabels();
    void tilesArePlainAfterOpeningInEveryViewMode_data();
    void tilesArePlainAfterOpeningInEveryViewMode();
    void secondOpenReplacesTheGrid_data();
    void secondOpenReplacesTheGrid();
    void cancelChangesNothing();
    void cancelBeforeAnyReplayChangesNothing();
    void loaderMessageAppearsOnce_data();
    void loaderMessageAppearsOnce();
    void engineMessageAppearsOnce();
    void failureInsideTheOpeningShowsTheBareDescription();
    void failedGridLeavesNoStepOutsideTheNewList();
    void wideMapsBuildCompletely_data();
    void wideMapsBuildCompletely();
    void noHandlerRunsWhileTheFileDialogIsOpen();
    void noHandlerRunsWhileAMessageOfTheOpeningIsOpen();

private:

    QString write(const QString& name, const std::vector<std::string>& lines) { return WriteReplay(*m_dir, name, lines); }
    void open(const QString& path) { OpenThroughMenu(*m_window, *m_dialogs, path); }
};

void OpeningTest::opensAFixtureAtEventOne()
{
    frmMain& w = *m_window;
    open(write("mlyn.txt", kMlyn));
    QCOMPARE(m_dialogs->messages, QStringList());
    QCOMPARE(w.world().EventCount, int16_t(11));
    QCOMPARE(w.CurrentEvent, int16_t(1));
    QCOMPARE(w.lblTah->text(), QStringLiteral("1 (11)"));
    for (QPushButton* b : BackwardGroup(w))
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    for (QPushButton* b : ForwardGroup(w))
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(!w.cmdS->isEnabled());
    QVERIFY(w.AtBegin);
    QVERIFY(!w.AtEnd);
    QVERIFY(w.txtPolicko->isEnabled());
    QVERIFY(w.cmbHraci->isEnabled());
    // The step row stays the visible one; opening changes neither mode nor view mode.
    QVERIFY(w.cmdForw->isVisible());
    QVERIFY(!w.cmdD->isVisible());
    QVERIFY(w.ov(0)->isChecked());
    QVERIFY(w.o(2)->isChecked());
    QCOMPARE(w.windowTitle(), QStringLiteral("Quillmoor - Replay v1.1"));
    VerifyPlainGrid(w, 30);
    QCOMPARE(w.l.UBound(), 11);
    // Nothing has drawn the fog yet.
    for (int k = 1; k <= 30; ++k)
        QVERIFY(!w.world().Cells[k].Known);
}

void OpeningTest::showsTheTextOfEventOne()
{
    open(write("mlyn.txt", kMlyn));
    QCOMPARE(m_window->lbl->text(), QStringLiteral("Svet Mlyn vytvoren\nRozmery: 6x5\nRychlost: 3\nPocet hracu (limit): 2"));
}

void OpeningTest::oneEventReplayDisablesBothGroups()
{
    frmMain& w = *m_window;
    open(write("one.txt", WorldOnlyReplay(2, 2)));
    QCOMPARE(w.lblTah->text(), QStringLiteral("1 (1)"));
    for (QPushButton* b : BackwardGroup(w) + ForwardGroup(w))
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(w.AtBegin);
    QVERIFY(w.AtEnd);
}

void OpeningTest::gridGeometryAndLabels_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::newRow("1 x 1") << 1 << 1;
    QTest::newRow("the example's 6 x 5") << 6 << 5;
    QTest::newRow("largest map, 15 x 17") << 15 << 17;
    QTest::newRow("letters past Z") << 30 << 1;
    QTest::newRow("more rows than 16-bit positions allow") << 1 << 120;
    QTest::newRow("more columns than 16-bit positions allow") << 120 << 2;
}

void OpeningTest::gridGeometryAndLabels()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    frmMain& w = *m_window;
    open(write("grid.txt", WorldOnlyReplay(cols, rows)));
    QCOMPARE(m_dialogs->messages, QStringList());

    const double halfWidth = toolkit::WindowOuterTwipsWidth(&w) / 2;
    QCOMPARE(w.m.UBound(), cols * rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int k = c + r * cols + 1;
            QCOMPARE(toolkit::TwipsGeometry(w.m(k)), (TwipsRect{halfWidth + 150 + 300.0 * c, 2650 + 300.0 * (r + 1), 300, 300}));
            QCOMPARE(w.m(k)->size(), QSize(20, 20));
        }
    }
    // Column letters first, then row numbers; no label in the corner.
    QCOMPARE(w.l.UBound(), cols + rows);
    for (int c = 0; c < cols; ++c) {
        const QLabel* label = w.l(c + 1);
        QCOMPARE(toolkit::TwipsGeometry(label), (TwipsRect{halfWidth + 150 + 300.0 * c, 2650, 300, 300}));
        QCOMPARE(label->text(), toolkit::Caption(ColumnLetter(c)));
        QVERIFY(label->isVisible());
        QCOMPARE(label->font(), w.l(0)->font());
        QCOMPARE(label->alignment(), w.l(0)->alignment());
    }
    for (int r = 0; r < rows; ++r) {
        const QLabel* label = w.l(cols + r + 1);
        QCOMPARE(toolkit::TwipsGeometry(label), (TwipsRect{halfWidth - 150, 2650 + 300.0 * (r + 1), 300, 300}));
        QCOMPARE(label->text(), QString::number(r));
        QVERIFY(label->isVisible());
    }
    if (cols >= 27)
        QCOMPARE(w.l(27)->text(), QStringLiteral("["));
}

void OpeningTest::tilesArePlainAfterOpeningInEveryViewMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("Jako louka") << 0;
    QTest::newRow("Jako les") << 1;
    QTest::newRow("Videt vse") << 2;
}

void OpeningTest::tilesArePlainAfterOpeningInEveryViewMode()
{
    QFETCH(int, mode);
    m_window->o(mode)->setChecked(true);
    open(write("mlyn.txt", kMlyn));
    VerifyPlainGrid(*m_window, 30);
}

void OpeningTest::secondOpenReplacesTheGrid_data()
{
    QTest::addColumn<int>("firstCols");
    QTest::addColumn<int>("firstRows");
    QTest::addColumn<int>("secondCols");
    QTest::addColumn<int>("secondRows");
    QTest::newRow("smaller after larger") << 6 << 5 << 3 << 2;
    QTest::newRow("larger after smaller") << 3 << 2 << 6 << 5;
}

void OpeningTest::secondOpenReplacesTheGrid()
{
    QFETCH(int, firstCols);
    QFETCH(int, firstRows);
    QFETCH(int, secondCols);
    QFETCH(int, secondRows);
    frmMain& w = *m_window;
    open(write("first.txt", WorldOnlyReplay(firstCols, firstRows, "Prvni")));
    open(write("second.txt", WorldOnlyReplay(secondCols, secondRows, "Druhy")));
    const int tiles = secondCols * secondRows;
    VerifyPlainGrid(w, tiles);
    QCOMPARE(w.l.UBound(), secondCols + secondRows);
    // Nothing of the first grid is left among the window's widgets: the tiles and labels
    // of the second grid and the two templates are all there is.
    QCOMPARE(w.centralWidget()->findChildren<toolkit::PictureBox*>(Qt::FindDirectChildrenOnly).size(), tiles + 1);
    int coordinateLabels = 0;
    for (QLabel* label : w.centralWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->font() == w.l(0)->font())
            ++coordinateLabels;
    }
    QCOMPARE(coordinateLabels, secondCols + secondRows + 1);
    QCOMPARE(w.world().WorldName, std::string("Druhy"));
}

void OpeningTest::cancelChangesNothing()
{
    frmMain& w = *m_window;
    open(write("mlyn.txt", kMlyn));
    const toolkit::PictureBox* firstTile = w.m(1);
    const QString text = w.lbl->text();
    m_dialogs->files.append(QString());  // the user cancels
    w.mnuOtevritItem->trigger();
    QCOMPARE(m_dialogs->fileDialogsShown, 2);
    QCOMPARE(m_dialogs->messages, QStringList());
    QCOMPARE(w.m(1), firstTile);
    VerifyPlainGrid(w, 30);
    QCOMPARE(w.l.UBound(), 11);
    QCOMPARE(w.world().EventCount, int16_t(11));
    QCOMPARE(w.CurrentEvent, int16_t(1));
    QCOMPARE(w.lblTah->text(), QStringLiteral("1 (11)"));
    QCOMPARE(w.lbl->text(), text);
    QVERIFY(w.cmdForw->isEnabled());
}

void OpeningTest::cancelBeforeAnyReplayChangesNothing()
{
    m_dialogs->files.append(QString());
    m_window->mnuOtevritItem->trigger();
    QCOMPARE(m_dialogs->fileDialogsShown, 1);
    QCOMPARE(m_dialogs->messages, QStringList());
    QVERIFY(!m_window->world().Loaded);
    VerifyNoReplayShown(*m_window);
}

void OpeningTest::loaderMessageAppearsOnce_data()
{
    QTest::addColumn<bool>("replayOpenBefore");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("eventsLeft");
    // A load that leaves no event: after the loader's own message, if any, applying
    // event 1 says that there is none, and the window shows no replay.
    const QString noEvent = QStringLiteral("Chyba pri provadeni tahu - Subscript out of range");
    const QString notFound = QStringLiteral("Chyba pri nacitani replaye - File not found");
    const QString mismatch = QStringLiteral("Chyba pri nacitani replaye - Type mismatch");
    QTest::newRow("missing file, first opening") << false << "missing.txt" << QStringList{notFound, noEvent} << 0;
    QTest::newRow("missing file, replay on show") << true << "missing.txt" << QStringList{notFound, noEvent} << 0;
    QTest::newRow("header only, first opening") << false << "header.txt" << QStringList{noEvent} << 0;
    QTest::newRow("header only, replay on show") << true << "header.txt" << QStringList{noEvent} << 0;
    QTest::newRow("empty file") << true << "empty.txt"
                                << QStringList{QStringLiteral("Chyba pri nacitani replaye - Input past end of file"), noEvent}
                                << 0;
    QTest::newRow("bad header") << true << "badheader.txt" << QStringList{mismatch, noEvent} << 0;
    // With no player to wait for, the loader has put "start" before the failing line.
    QTest::newRow("bad third line") << false << "badline.txt" << QStringList{mismatch} << 2;
}

void OpeningTest::loaderMessageAppearsOnce()
{
    QFETCH(bool, replayOpenBefore);
    QFETCH(QString, file);
    QFETCH(QStringList, messages);
    QFETCH(int, eventsLeft);
    frmMain& w = *m_window;
    write("header.txt", {";Prazdny;0;4;4;3"});
    write("empty.txt", {});
    write("badheader.txt", {";Zly;2;sest;5;3", "2003-10-03-09-00-00;create_world;NNNN"});
    write("badline.txt", {";Pul;0;2;2;3", "2003-10-03-09-00-00;create_world;NNNN",
                          "2003-10-03-10-00-00;move;A0;B0;abc"});
    if (replayOpenBefore) {
        open(write("mlyn.txt", kMlyn));
        QCOMPARE(m_dialogs->messages, QStringList());
    }
    // The boxes come while the opening runs: each one is counted as it is shown.
    QStringList shownWithNoGrid;
    m_dialogs->whileMessageOpen = [&] { shownWithNoGrid.append(w.m.UBound() == 0 ? "yes" : "no"); };
    open(m_dir->filePath(file));
    QCOMPARE(m_dialogs->messages, messages);
    if (eventsLeft == 0) {
        // Nothing to show: no further message, no grid, the window as before any replay.
        VerifyNoReplayShown(w);
        QCOMPARE(w.CurrentEvent, int16_t(0));
        QCOMPARE(shownWithNoGrid, QStringList(messages.size(), QStringLiteral("yes")));
    } else {
        // The events read before the failing line are shown, from event 1.
        QCOMPARE(w.lblTah->text(), QStringLiteral("1 (%1)").arg(eventsLeft));
        VerifyPlainGrid(w, 4);
    }
}

void OpeningTest::engineMessageAppearsOnce()
{
    // The terrain string has more fields than the 2 x 2 map: laying it out fails on the
    // fifth field, and the opening goes on with what the engine did.
    open(write("long.txt", {";Dlouhy;0;2;2;3", "2003-10-03-09-00-00;create_world;NNNNN"}));
    QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("Chyba pri provadeni tahu - Subscript out of range")});
    QCOMPARE(m_window->lblTah->text(), QStringLiteral("1 (1)"));
    VerifyPlainGrid(*m_window, 4);
}

void OpeningTest::failureInsideTheOpeningShowsTheBareDescription()
{
    frmMain& w = *m_window;
    // A map of one row and no column: the row's label is placed beside a first tile that
    // does not exist, so building the grid fails there.
    open(write("nocolumn.txt", WorldOnlyReplay(0, 1)));
    QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("Subscript out of range")});
    // What was done stays done; the steps after the grid did not happen.
    QCOMPARE(w.m.UBound(), 0);
    QCOMPARE(w.l.UBound(), 1);  // the row's label was made; placing it failed
    QVERIFY(!w.l(1)->isVisible());
    QCOMPARE(w.lblTah->text(), QStringLiteral("0"));
    QVERIFY(!w.txtPolicko->isEnabled());
    // The window goes on: the next opening takes the half-built grid down.
    m_dialogs->messages.clear();
    open(write("mlyn.txt", kMlyn));
    QCOMPARE(m_dialogs->messages, QStringList());
    VerifyPlainGrid(w, 30);
    QCOMPARE(w.l.UBound(), 11);
    QCOMPARE(w.lblTah->text(), QStringLiteral("1 (11)"));
}

void OpeningTest::failedGridLeavesNoStepOutsideTheNewList()
{
    frmMain& w = *m_window;
    open(write("mlyn.txt", kMlyn));
    StepTo(w, 11);
    QVERIFY(w.cmdBack->isEnabled());
    m_dialogs->messages.clear();
    // The map without columns loads one event, then fails while its grid is built: the
    // buttons of the replay shown before must not step outside the new list.
    open(write("nocolumn.txt", WorldOnlyReplay(0, 1)));
    QCOMPARE(m_dialogs->messages, QStringList{QStringLiteral("Subscript out of range")});
    QCOMPARE(w.CurrentEvent, int16_t{1});
    QVERIFY(!w.cmdBack->isEnabled());
    QVERIFY(!w.cmdBegin->isEnabled());
    QVERIFY(!w.cmdForw->isEnabled());
    QVERIFY(!w.cmdEnd->isEnabled());
    QVERIFY(w.AtBegin && w.AtEnd);
}

void OpeningTest::wideMapsBuildCompletely_data()
{
    QTest::addColumn<int>("cols");
    QTest::newRow("191 columns, the last letter") << 191;
    QTest::newRow("192 columns") << 192;
    QTest::newRow("255 columns") << 255;
}

void OpeningTest::wideMapsBuildCompletely()
{
    QFETCH(int, cols);
    frmMain& w = *m_window;
    open(write("wide.txt", WorldOnlyReplay(cols, 1)));
    QCOMPARE(m_dialogs->messages, QStringList());
    VerifyPlainGrid(w, cols);
    QCOMPARE(w.l.UBound(), cols + 1);
    // Column 190 is headed by the character of code 255; later columns have no letter
    // and an empty label, in their place like any other.
    const double halfWidth = toolkit::WindowOuterTwipsWidth(&w) / 2;
    for (int c = 0; c < cols; ++c) {
        const QLabel* label = w.l(c + 1);
        QCOMPARE(label->text(), c <= 190 ? toolkit::Caption(ColumnLetter(c)) : QString());
        QCOMPARE(toolkit::TwipsGeometry(label), (TwipsRect{halfWidth + 150 + 300.0 * c, 2650, 300, 300}));
        QVERIFY(label->isVisible());
    }
    // Code 255 of the code page is the dot above.
    QCOMPARE(w.l(191)->text(), QString(QChar(0x02D9)));
    // The row label, and the rest of the opening.
    QCOMPARE(w.l(cols + 1)->text(), QStringLiteral("0"));
    QVERIFY(w.l(cols + 1)->isVisible());
    QVERIFY(w.txtPolicko->isEnabled());
    QVERIFY(w.cmbHraci->isEnabled());
    QCOMPARE(w.lblTah->text(), QStringLiteral("1 (1)"));
    // A click on the last tile names its field, or nothing where the column has no
    // letter; no box either way.
    ClickVisible(w.m(cols));
    QCOMPARE(w.txtPolicko->text(), cols <= 191 ? QString(QChar(0x02D9)) + QLatin1Char('0') : QString());
    QCOMPARE(m_dialogs->messages, QStringList());
}

void OpeningTest::noHandlerRunsWhileTheFileDialogIsOpen()
{
    frmMain& w = *m_window;
    open(write("mlyn.txt", kMlyn));
    const QString second = write("small.txt", WorldOnlyReplay(3, 2));
    bool checked = false;
    m_dialogs->whileFileDialogOpen = [&] {
        if (checked)
            return;
        checked = true;
        QVERIFY(w.HandlerBusy());
        // A view-mode click would redraw the old grid with the fog; a second opening
        // would stack a dialog on the dialog; a tick would step.
        QTest::mouseClick(w.o(1), Qt::LeftButton, {}, QPoint(5, 8));
        w.mnuOtevritItem->trigger();
        bool ran = false;
        QVERIFY(!w.RunHandler([&ran] { ran = true; }));
        QVERIFY(!ran);
        VerifyPlainGrid(w, 30);
        QCOMPARE(m_dialogs->fileDialogsShown, 2);
    };
    open(second);
    QVERIFY(checked);
    QCOMPARE(m_dialogs->fileDialogsShown, 2);
    VerifyPlainGrid(w, 6);
    QVERIFY(!w.HandlerBusy());
    // Once the opening has ended, handlers run again: the click now draws the fog of a
    // map where "les" holds nothing.
    QTest::mouseClick(w.o(0), Qt::LeftButton, {}, QPoint(5, 8));
    for (int k = 1; k <= 6; ++k)
        QCOMPARE(w.TileImageNumber(k), tile::kFog);
}

void OpeningTest::noHandlerRunsWhileAMessageOfTheOpeningIsOpen()
{
    frmMain& w = *m_window;
    open(write("mlyn.txt", kMlyn));
    write("badline.txt", {";Pul;0;2;2;3", "2003-10-03-09-00-00;create_world;NNNN",
                          "2003-10-03-10-00-00;move;A0;B0;abc"});
    int boxes = 0;
    m_dialogs->whileMessageOpen = [&] {
        ++boxes;
        QVERIFY(w.HandlerBusy());
        QTest::mouseClick(w.o(1), Qt::LeftButton, {}, QPoint(5, 8));
        w.mnuOtevritItem->trigger();
        QVERIFY(!w.RunHandler([] {}));
        // The loader's box is open: the old grid is already down, the new one not built.
        QCOMPARE(w.m.UBound(), 0);
    };
    open(m_dir->filePath("badline.txt"));
    QCOMPARE(boxes, 1);
    QCOMPARE(m_dialogs->fileDialogsShown, 2);
    VerifyPlainGrid(w, 4);
    QVERIFY(!w.HandlerBusy());
}

QTEST_MAIN(OpeningTest)
#include "opening_test.moc"
