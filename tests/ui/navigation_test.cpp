// Navigation and the slide-show: the state machine of the two button rows as a table of
// scripts played with the mouse (start, actions, then the position, the enabled and
// visible buttons, the timer and the end flags), rebuilds that equal stepping forward,
// the end of a 32767-event list, the real timer running a show to its stop, and no tick
// stepping while a step's message box or the opening's dialog is open.
// own (the window first: moc of Qt 6.4 cannot parse <concepts> when a core header is
// the first thing it reads)
#include "ui/frm_main.h"
#include "replay_generator.h"
#include "ui_test_support.h"

// Qt
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>

// std
#include <string>
#include <vector>

using namespace quillmoor;
using namespace quillmoor::uitest;

namespace {

// The complete example: 28 events, from "create_world" to the closing "end".
constexpr int kEvents = 28;

const QStringList kBackward = {"cmdBack", "cmdBegin", "cmdSBegin", "cmdZ", "cmdRZ"};
const QStringList kForward = {"cmdForw", "cmdEnd", "cmdSEnd", "cmdD", "cmdRD"};
const QStringList kStepRow = {"cmdBegin", "cmdBack", "cmdForw", "cmdEnd"};
const QStringList kShowRow = {"cmdSBegin", "cmdRZ", "cmdZ", "cmdS", "cmdD", "cmdRD", "cmdSEnd"};

QPushButton* Button(frmMain& w, const QString& name)
{
    auto* b = w.findChild<QPushButton*>(name);
    if (!b)
        qFatal("no button %s", qPrintable(name));
    return b;
}

// The names of the enabled buttons, in the order of both rows.
QString EnabledButtons(frmMain& w)
{
    QStringList on;
    for (const QString& name : kStepRow + kShowRow) {
        if (Button(w, name)->isEnabled())
            on.append(name);
    }
    return on.join(QLatin1Char(' '));
}

// Builds an expected "enabled" column from the groups.
QString Enabled(bool backward, bool forward, bool stop)
{
    QStringList on;
    for (const QString& name : kStepRow + kShowRow) {
        if ((backward && kBackward.contains(name)) || (forward && kForward.contains(name)) || (stop && name == "cmdS"))
            on.append(name);
    }
    return on.join(QLatin1Char(' '));
}

}  // namespace

class NavigationTest : public WindowTest {
    Q_OBJECT
private slots:
    void initTestCase() { QuietOffscreenSizeHintNotice(); }

    void stateMachine_data();
    void stateMachine();
    void rebuildEqualsSteppingForward();
    void backAtTwoReplaysOnlyEventOne();
    void endOfTheLongestListEndsAtItsLastEvent();
    void realTimerRunsTheShowToItsStop();
    void tickWhileAStepsMessageBoxIsOpenDoesNothing();
    void tickWhileTheOpeningsDialogIsOpenDoesNothing();

private:

    void play(const QString& script, const QString& replay);
};

// Plays a script of blank-separated actions: "open" (the replay, through the menu),
// "show" and "steps" (choose "Slide-show" or "Ovladat po tazich"), "tick" (one tick of
// the slide-show timer, entering as the timer does), or the name of a button without
// its "cmd" (clicked with the mouse; it must be visible).
void NavigationTest::play(const QString& script, const QString& replay)
{
    frmMain& w = *m_window;
    for (const QString& action : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (action == "open")
            OpenThroughMenu(w, *m_dialogs, replay);
        else if (action == "show")
            ClickVisible(w.ov(1));
        else if (action == "steps")
            ClickVisible(w.ov(0));
        else if (action == "tick")
            QVERIFY(w.RunHandler([&w] { w.tSlide_Timer(); }));
        else
            ClickVisible(Button(w, "cmd" + action));
    }
}

void NavigationTest::stateMachine_data()
{
    QTest::addColumn<QString>("replay");  // "complete" (28 events) or "one" (one event)
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("row");      // the visible row: "step" or "show"
    QTest::addColumn<int>("interval");     // the timer: 0 when off
    QTest::addColumn<bool>("forward");     // SlideForward, looked at while the timer runs
    QTest::addColumn<bool>("atBegin");
    QTest::addColumn<bool>("atEnd");

    const QString none = Enabled(false, false, false);
    const QString fwd = Enabled(false, true, false);
    const QString both = Enabled(true, true, false);
    const QString back = Enabled(true, false, false);
    const auto withStop = [](bool b, bool f) { return Enabled(b, f, true); };

    // No replay: the rows switch, everything stays disabled.
    QTest::newRow("no replay, choose Slide-show") << "complete" << "show" << 0 << none << "show" << 0 << false << false << false;
    QTest::newRow("no replay, back to steps") << "complete" << "show steps" << 0 << none << "step" << 0 << false << false << false;
    // Opening: event 1, in the mode that was chosen.
    QTest::newRow("open in step mode") << "complete" << "open" << 1 << fwd << "step" << 0 << false << true << false;
    QTest::newRow("open in slide-show mode") << "complete" << "show open" << 1 << fwd << "show" << 0 << false << true << false;
    QTest::newRow("one-event replay") << "one" << "open" << 1 << none << "step" << 0 << false << true << true;
    QTest::newRow("one-event replay, show buttons stay off") << "one" << "show open RD D Z RZ" << 1 << none << "show" << 0 << false << true << true;
    // Step mode.
    QTest::newRow("forward twice") << "complete" << "open Forw Forw" << 3 << both << "step" << 0 << false << false << false;
    QTest::newRow("back from 3") << "complete" << "open Forw Forw Back" << 2 << both << "step" << 0 << false << false << false;
    QTest::newRow("back to 1 disables the backward group") << "complete" << "open Forw Back" << 1 << fwd << "step" << 0 << false << true << false;
    QTest::newRow("end") << "complete" << "open End" << kEvents << back << "step" << 0 << false << false << true;
    QTest::newRow("begin from the end") << "complete" << "open End Begin" << 1 << fwd << "step" << 0 << false << true << false;
    QTest::newRow("back from the end") << "complete" << "open End Back" << kEvents - 1 << both << "step" << 0 << false << false << false;
    QTest::newRow("a disabled button does nothing") << "complete" << "open End Forw End" << kEvents << back << "step" << 0 << false << false << true;
    QTest::newRow("switching rows keeps the enabled states") << "complete" << "open Forw show" << 2 << both << "show" << 0 << false << false << false;
    // Starting a show: one step at once, then every interval.
    QTest::newRow("fast forward") << "complete" << "show open RD" << 2 << withStop(true, true) << "show" << 1000 << true << false << false;
    QTest::newRow("slow forward") << "complete" << "show open D" << 2 << withStop(true, true) << "show" << 5000 << true << false << false;
    QTest::newRow("forward ticks") << "complete" << "show open RD tick tick" << 4 << withStop(true, true) << "show" << 1000 << true << false << false;
    QTest::newRow("fast backward") << "complete" << "open End show RZ" << kEvents - 1 << withStop(true, true) << "show" << 1000 << false << false << false;
    QTest::newRow("slow backward") << "complete" << "open Forw Forw show Z" << 2 << withStop(true, true) << "show" << 5000 << false << false << false;
    QTest::newRow("backward ticks reach the first event") << "complete" << "open Forw Forw show Z tick" << 1 << withStop(false, true) << "show" << 5000 << false << true << false;
    // Stopping on the tick after the end.
    QTest::newRow("forward from the last but one shows the last at once") << "complete" << "open End Back show RD" << kEvents << withStop(true, false) << "show" << 1000 << true << false << true;
    QTest::newRow("and stops on the next tick") << "complete" << "open End Back show RD tick" << kEvents << back << "show" << 0 << true << false << true;
    QTest::newRow("backward stops on the tick after event 1") << "complete" << "open Forw Forw show Z tick tick" << 1 << fwd << "show" << 0 << false << true << false;
    QTest::newRow("a stopped show stays stopped") << "complete" << "open End Back show RD tick tick" << kEvents << back << "show" << 0 << true << false << true;
    // Changing a running show.
    QTest::newRow("reversing a backward show") << "complete" << "open Forw Forw Forw show RZ D" << 4 << withStop(true, true) << "show" << 5000 << true << false << false;
    QTest::newRow("reversing a forward show") << "complete" << "show open RD RD Z" << 2 << withStop(true, true) << "show" << 5000 << false << false << false;
    QTest::newRow("stop") << "complete" << "show open RD S" << 2 << both << "show" << 0 << true << false << false;
    QTest::newRow("begin during a show, the show goes on") << "complete" << "show open RD RD SBegin" << 1 << withStop(false, true) << "show" << 1000 << true << true << false;
    QTest::newRow("and steps on from event 1") << "complete" << "show open RD RD SBegin tick" << 2 << withStop(true, true) << "show" << 1000 << true << false << false;
    QTest::newRow("end during a forward show stops on the next tick") << "complete" << "show open RD SEnd tick" << kEvents << back << "show" << 0 << true << false << true;
    QTest::newRow("end idle") << "complete" << "show open SEnd" << kEvents << back << "show" << 0 << false << false << true;
    // Switching the mode during a show stops it; cmdS stays enabled until clicked.
    QTest::newRow("steps during a show") << "complete" << "show open RD steps" << 2 << withStop(true, true) << "step" << 0 << true << false << false;
    QTest::newRow("and back: II still enabled") << "complete" << "show open RD steps show" << 2 << withStop(true, true) << "show" << 0 << true << false << false;
    QTest::newRow("II then only disables itself") << "complete" << "show open RD steps show S" << 2 << both << "show" << 0 << true << false << false;
    QTest::newRow("choosing the chosen mode keeps the show") << "complete" << "show open RD show" << 2 << withStop(true, true) << "show" << 1000 << true << false << false;
    // Opening during a show: event 1, the timer runs on with II disabled.
    QTest::newRow("open during a show") << "complete" << "show open RD RD open" << 1 << fwd << "show" << 1000 << true << true << false;
    QTest::newRow("and the show goes on") << "complete" << "show open RD RD open tick" << 2 << both << "show" << 1000 << true << false << false;
}

void NavigationTest::stateMachine()
{
    QFETCH(QString, replay);
    QFETCH(QString, script);
    QFETCH(int, position);
    QFETCH(QString, enabled);
    QFETCH(QString, row);
    QFETCH(int, interval);
    QFETCH(bool, forward);
    QFETCH(bool, atBegin);
    QFETCH(bool, atEnd);
    frmMain& w = *m_window;

    const QString path = replay == "one" ? WriteReplay(*m_dir, "one.txt", WorldOnlyReplay(2, 2)) : ExamplePath("complete-game.txt");
    play(script, path);
    QCOMPARE(m_dialogs->messages, QStringList());

    QCOMPARE(int(w.CurrentEvent), position);
    QCOMPARE(EnabledButtons(w), enabled);
    for (const QString& name : kStepRow)
        QVERIFY2(Button(w, name)->isVisible() == (row == "step"), qPrintable(name));
    for (const QString& name : kShowRow)
        QVERIFY2(Button(w, name)->isVisible() == (row == "show"), qPrintable(name));
    QCOMPARE(w.tSlide.Enabled(), interval != 0);
    if (interval != 0) {
        QCOMPARE(w.tSlide.Interval(), interval);
        QCOMPARE(w.SlideForward, forward);
    }
    if (position > 0) {
        QCOMPARE(w.AtBegin, atBegin);
        QCOMPARE(w.AtEnd, atEnd);
        // Every move shows the event it reached.
        QCOMPARE(w.lblTah->text(), QStringLiteral("%1 (%2)").arg(position).arg(w.world().EventCount));
    }
}

void NavigationTest::rebuildEqualsSteppingForward()
{
    // Position k reached by k - 1 forward steps, and by the rebuild from event 1 that a
    // step back from k + 1 does, give the same world and the same display.
    frmMain& w = *m_window;
    frmMain other;
    ScriptedDialogs otherDialogs(other);
    OpenThroughMenu(w, *m_dialogs, ExamplePath("complete-game.txt"));
    OpenThroughMenu(other, otherDialogs, ExamplePath("complete-game.txt"));
    other.cmdEnd_Click();
    for (int k = kEvents - 1; k >= 1; --k) {
        other.cmdBack_Click();
        QCOMPARE(int(other.CurrentEvent), k);
        w.cmdBegin_Click();
        for (int i = 1; i < k; ++i)
            w.cmdForw_Click();
        QVERIFY2(w.world().Cells == other.world().Cells, qPrintable(QString::number(k)));
        QVERIFY2(w.world().Players == other.world().Players, qPrintable(QString::number(k)));
        QCOMPARE(other.lbl->text(), w.lbl->text());
        QCOMPARE(other.lblCas->text(), w.lblCas->text());
    }
    QCOMPARE(m_dialogs->messages, QStringList());
    QCOMPARE(otherDialogs.messages, QStringList());
}

void NavigationTest::backAtTwoReplaysOnlyEventOne()
{
    frmMain& w = *m_window;
    OpenThroughMenu(w, *m_dialogs, ExamplePath("complete-game.txt"));
    const QString firstText = w.lbl->text();
    ClickVisible(w.cmdForw);
    QVERIFY(w.lbl->text() != firstText);
    ClickVisible(w.cmdBack);
    QCOMPARE(w.lbl->text(), firstText);
    QCOMPARE(w.world().Players.Last(), int64_t(0));  // event 2 founded the first player
    QVERIFY(!w.cmdBack->isEnabled());
    QVERIFY(!w.cmdBegin->isEnabled());
}

void NavigationTest::endOfTheLongestListEndsAtItsLastEvent()
{
    // 32767 events, the most a 16-bit index reaches: the counting loop must not pass it.
    frmMain& w = *m_window;
    const support::GeneratedReplayFile replay(32767);
    OpenThroughMenu(w, *m_dialogs, QString::fromStdString(replay.path()));
    QCOMPARE(w.world().EventCount, int16_t(32767));
    ClickVisible(w.cmdEnd);
    QCOMPARE(w.CurrentEvent, int16_t(32767));
    QVERIFY(w.AtEnd);
    QVERIFY(!w.cmdForw->isEnabled());
    QVERIFY(w.cmdBack->isEnabled());
    QCOMPARE(w.lblTah->text(), QStringLiteral("32767 (32767)"));
    // The generated game has engine warnings of its own; none is a failure of the window.
    const QSet<QString> kinds(m_dialogs->messages.begin(), m_dialogs->messages.end());
    QCOMPARE(kinds, QSet<QString>{"Chyba - zaznam je padelek - hrac nema dostatecny pocet tahu na provedeni tahu"});
}

void NavigationTest::realTimerRunsTheShowToItsStop()
{
    frmMain& w = *m_window;
    OpenThroughMenu(w, *m_dialogs, ExamplePath("complete-game.txt"));
    ClickVisible(w.cmdEnd);
    for (int i = 0; i < 5; ++i)
        ClickVisible(w.cmdBack);
    QCOMPARE(int(w.CurrentEvent), kEvents - 5);
    ClickVisible(w.ov(1));
    ClickVisible(w.cmdRD);
    QCOMPARE(int(w.CurrentEvent), kEvents - 4);
    // The same show on a short interval: the real ticks step through the event loop.
    w.tSlide.SetInterval(5);
    QTRY_VERIFY_WITH_TIMEOUT(!w.tSlide.Enabled(), 5000);
    QCOMPARE(int(w.CurrentEvent), kEvents);
    QVERIFY(!w.cmdS->isEnabled());
    QVERIFY(w.cmdRZ->isEnabled());
    QCOMPARE(m_dialogs->messages, QStringList());
}

void NavigationTest::tickWhileAStepsMessageBoxIsOpenDoesNothing()
{
    // Event 3 lays out more fields than the map has: its step shows the engine's box.
    frmMain& w = *m_window;
    const QString path = WriteReplay(*m_dir, "fails.txt",
                                     {";Chyba;0;2;2;3", "2003-10-03-09-00-00;create_world;NNNN",
                                      "2003-10-03-09-10-00;create_world;NNNNN", "2003-10-03-09-20-00;create_world;NNNN"});
    OpenThroughMenu(w, *m_dialogs, path);
    QCOMPARE(w.world().EventCount, int16_t(4));
    ClickVisible(w.ov(1));
    ClickVisible(w.cmdRD);
    QCOMPARE(int(w.CurrentEvent), 2);

    int boxes = 0;
    m_dialogs->whileMessageOpen = [&] {
        ++boxes;
        QCOMPARE(int(w.CurrentEvent), 3);
        QVERIFY(w.HandlerBusy());
        // Ticks keep coming while the box is open; not one of them may step.
        QTest::qWait(60);
        QCOMPARE(int(w.CurrentEvent), 3);
        QVERIFY(w.tSlide.Enabled());
    };
    w.tSlide.SetInterval(5);
    QTRY_VERIFY_WITH_TIMEOUT(!w.tSlide.Enabled(), 5000);
    QCOMPARE(boxes, 1);
    QCOMPARE(m_dialogs->messages, QStringList{"Chyba pri provadeni tahu - Subscript out of range"});
    // After the box the show went on to the end and stopped there.
    QCOMPARE(int(w.CurrentEvent), 4);
    QCOMPARE(w.lblTah->text(), QStringLiteral("4 (4)"));
}

void NavigationTest::tickWhileTheOpeningsDialogIsOpenDoesNothing()
{
    frmMain& w = *m_window;
    OpenThroughMenu(w, *m_dialogs, ExamplePath("complete-game.txt"));
    ClickVisible(w.ov(1));
    ClickVisible(w.cmdRD);
    ClickVisible(w.cmdRD);
    QCOMPARE(int(w.CurrentEvent), 3);
    w.tSlide.SetInterval(5);
    bool checked = false;
    m_dialogs->whileFileDialogOpen = [&] {
        checked = true;
        QTest::qWait(60);
        QCOMPARE(int(w.CurrentEvent), 3);
    };
    OpenThroughMenu(w, *m_dialogs, WriteReplay(*m_dir, "small.txt", WorldOnlyReplay(3, 2)));
    QVERIFY(checked);
    // The new replay opened at event 1 with the show still running and II disabled; its
    // only event is also its last, so the next tick stops the show.
    QCOMPARE(int(w.CurrentEvent), 1);
    QVERIFY(!w.cmdS->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!w.tSlide.Enabled(), 5000);
    QCOMPARE(int(w.CurrentEvent), 1);
    QCOMPARE(m_dialogs->messages, QStringList());
}

QTEST_MAIN(NavigationTest)
#include "navigation_test.moc"
