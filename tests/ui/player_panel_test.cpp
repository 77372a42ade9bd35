// The player panel: the list of the players created so far, the four value texts of the
// chosen player at the event shown, the selection carried over by index (also into a
// second replay), "Uz nehraje" for a player who is out, a list shorter than the index
// remembered, and typing into the edit field, which chooses nobody.
// own (the window first: moc of Qt 6.4 cannot parse <concepts> when a core header is
// the first thing it reads)
#include "ui/frm_main.h"
#include "ui_test_support.h"

// Qt
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace quillmoor;
using namespace quillmoor::uitest;

namespace {

// The four value labels, top to bottom: moves, nectar, command post, territory.
QStringList Panel(const frmMain& w)
{
    return {w.lblPocetTahu->text(), w.lblMnozstviNektaru->text(), w.lblVeleni->text(), w.lblVelikostUzemi->text()};
}

QStringList Entries(const frmMain& w)
{
    QStringList entries;
    for (int i = 0; i < w.cmbHraci->count(); ++i)
        entries.append(w.cmbHraci->itemText(i));
    return entries;
}

// Picks entry i from the list's drop-down with the mouse, as a person does.
void Choose(frmMain& w, int i)
{
    QComboBox* list = w.cmbHraci;
    QVERIFY(list->isEnabled());
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    const QRect item = view->visualRect(view->model()->index(i, 0));
    QVERIFY(item.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(list->currentIndex(), i);
}

const QString kCvrcek = QString::fromUtf8("Cvrček (louka)");

// Types text into widget key by key, letters beyond ASCII too ("č" has no key code of
// its own: it arrives as the key's text, as from a Czech keyboard).
void Type(QWidget* widget, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}  // namespace

class PlayerPanelTest : public WindowTest {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QuietOffscreenSizeHintNotice();
        m_expectNoMessages = true;
    }

    void listHoldsThePlayersCreatedSoFar_data();
    void listHoldsThePlayersCreatedSoFar();
    void panelOfTheChosenPlayer_data();
    void panelOfTheChosenPlayer();
    void choiceIsCarriedOverByIndex();
    void playerWhoIsOut();
    void listShorterThanTheRememberedIndex();
    void typingWithNothingChosenChangesNothing();
    void typingLeavesNothingChosen_data();
    void typingLeavesNothingChosen();
    void arrowKeysChooseAfterTyping();
    void secondReplayKeepsTheIndex_data();
    void secondReplayKeepsTheIndex();
    void valueTemplates_data();
    void valueTemplates();

private:

    void openComplete() { OpenThroughMenu(*m_window, *m_dialogs, ExamplePath("complete-game.txt")); }
};

void PlayerPanelTest::listHoldsThePlayersCreatedSoFar_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("the world only") << 1 << QStringList();
    QTest::newRow("the first founding") << 2 << QStringList{"Brouk (les)"};
    QTest::newRow("the second founding") << 3 << QStringList{"Brouk (les)", kCvrcek};
    QTest::newRow("a player who is out stays listed") << 28 << QStringList{"Brouk (les)", kCvrcek};
}

void PlayerPanelTest::listHoldsThePlayersCreatedSoFar()
{
    QFETCH(int, event);
    QFETCH(QStringList, entries);
    openComplete();
    StepTo(*m_window, event);
    QCOMPARE(Entries(*m_window), entries);
    // The first refill finds no choice, and nothing is chosen by itself.
    QCOMPARE(m_window->cmbHraci->currentIndex(), -1);
    QCOMPARE(Panel(*m_window), QStringList({"", "", "", ""}));
}

void PlayerPanelTest::panelOfTheChosenPlayer_data()
{
    QTest::addColumn<int>("event");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("panel");
    QTest::newRow("founded, before the start") << 3 << 0 << QStringList{"0 (+ 3/hod)", "0 (+ 0/hod)", "B1", "0"};
    QTest::newRow("Brouk after his first attack") << 8 << 0 << QStringList{"12 (+ 3/hod)", "472 (+ 24/hod)", "B1", "2"};
    QTest::newRow("Cvrcek after his purchase") << 8 << 1 << QStringList{"17 (+ 3/hod)", "444 (+ 12/hod)", "E3", "1"};
    QTest::newRow("Cvrcek mid-game") << 20 << 1 << QStringList{"18 (+ 3/hod)", "592 (+ 36/hod)", "E3", "3"};
    QTest::newRow("the winner at the end") << 28 << 0 << QStringList{"58 (+ 3/hod)", "1045 (+ 53/hod)", "B1", "5"};
    QTest::newRow("the loser at the end") << 28 << 1 << QStringList{"", "", "Uz nehraje", ""};
}

void PlayerPanelTest::panelOfTheChosenPlayer()
{
    QFETCH(int, event);
    QFETCH(int, entry);
    QFETCH(QStringList, panel);
    openComplete();
    StepTo(*m_window, event);
    Choose(*m_window, entry);
    QCOMPARE(Panel(*m_window), panel);
}

void PlayerPanelTest::choiceIsCarriedOverByIndex()
{
    frmMain& w = *m_window;
    openComplete();
    StepTo(w, 8);
    Choose(w, 1);
    StepTo(w, 20);
    QCOMPARE(w.cmbHraci->currentIndex(), 1);
    QCOMPARE(w.cmbHraci->currentText(), kCvrcek);
    QCOMPARE(Panel(w), QStringList({"18 (+ 3/hod)", "592 (+ 36/hod)", "E3", "3"}));
    // Backwards too: the rebuild from event 1 keeps the choice.
    ClickVisible(w.cmdBack);
    QCOMPARE(w.cmbHraci->currentIndex(), 1);
    QCOMPARE(Panel(w), QStringList({"19 (+ 3/hod)", "598 (+ 36/hod)", "E3", "3"}));
}

void PlayerPanelTest::playerWhoIsOut()
{
    frmMain& w = *m_window;
    openComplete();
    StepTo(w, 26);
    Choose(w, 1);
    QCOMPARE(Panel(w), QStringList({"78 (+ 3/hod)", "1312 (+ 24/hod)", "E3", "2"}));
    // Event 27 takes Cvrcek's command post.
    ClickVisible(w.cmdForw);
    QCOMPARE(Panel(w), QStringList({"", "", "Uz nehraje", ""}));
    // The winner is still in the game.
    Choose(w, 0);
    QCOMPARE(Panel(w), QStringList({"58 (+ 3/hod)", "1045 (+ 53/hod)", "B1", "5"}));
}

void PlayerPanelTest::listShorterThanTheRememberedIndex()
{
    frmMain& w = *m_window;
    openComplete();
    StepTo(w, 8);
    Choose(w, 1);
    const QStringList shown = Panel(w);
    // Event 2 has founded only Brouk: entry 1 is gone, nothing is chosen, and the panel
    // keeps what it showed.
    ClickVisible(w.cmdBegin);
    ClickVisible(w.cmdForw);
    QCOMPARE(Entries(w), QStringList{"Brouk (les)"});
    QCOMPARE(w.cmbHraci->currentIndex(), -1);
    QCOMPARE(Panel(w), shown);
    // Lost is lost: the list grows again, but nothing is chosen.
    StepTo(w, 20);
    QCOMPARE(w.cmbHraci->count(), 2);
    QCOMPARE(w.cmbHraci->currentIndex(), -1);
    QCOMPARE(Panel(w), shown);
}

void PlayerPanelTest::typingWithNothingChosenChangesNothing()
{
    frmMain& w = *m_window;
    openComplete();
    StepTo(w, 8);
    QCOMPARE(w.cmbHraci->currentIndex(), -1);
    QTest::keyClicks(w.cmbHraci->lineEdit(), "Brouk");
    QCOMPARE(w.cmbHraci->currentIndex(), -1);
    QCOMPARE(Panel(w), QStringList({"", "", "", ""}));
    // With a choice, typing leaves it: nothing is chosen, the panel keeps its texts.
    Choose(w, 1);
    QTest::keyClicks(w.cmbHraci->lineEdit(), "x");
    QCOMPARE(w.cmbHraci->currentIndex(), -1);
    QCOMPARE(Panel(w), QStringList({"17 (+ 3/hod)", "444 (+ 12/hod)", "E3", "1"}));
}

void PlayerPanelTest::typingLeavesNothingChosen_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finish");  // "" none, "enter", or "leave": the focus goes on
    // The start of an entry: no completion to "Cvrček (louka)".
    QTest::newRow("start of an entry") << "Cv" << "";
    QTest::newRow("start of an entry, Enter") << "Cv" << "enter";
    // A name nobody has, confirmed with Enter: not added to the list.
    QTest::newRow("unknown name, Enter") << "Kobylka" << "enter";
    // An entry typed whole, letter for letter, is still typing: finishing the edit
    // chooses nobody, neither the player chosen before nor another.
    QTest::newRow("whole entry, Enter") << "Brouk (les)" << "enter";
    QTest::newRow("whole entry of another, Enter") << kCvrcek << "enter";
    QTest::newRow("whole entry, focus leaves") << "Brouk (les)" << "leave";
    QTest::newRow("whole entry of another, focus leaves") << kCvrcek << "leave";
}

void PlayerPanelTest::typingLeavesNothingChosen()
{
    QFETCH(QString, typed);
    QFETCH(QString, finish);
    frmMain& w = *m_window;
    openComplete();
    StepTo(w, 8);
    Choose(w, 0);
    const QStringList shown = Panel(w);
    const QStringList entries = Entries(w);
    QLineEdit* edit = w.cmbHraci->lineEdit();
    // Typed into the field with the keyboard's focus, as a person types.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    edit->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    Type(edit, typed);
    if (finish == QStringLiteral("enter")) {
        QTest::keyClick(edit, Qt::Key_Return);
    } else if (finish == QStringLiteral("leave")) {
        w.txtPolicko->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!edit->hasFocus());
    }
    QCOMPARE(edit->text(), typed);
    QCOMPARE(w.cmbHraci->currentIndex(), -1);
    QCOMPARE(Panel(w), shown);
    QCOMPARE(Entries(w), entries);
    // The next refill finds nothing chosen: the panel still shows what it showed.
    ClickVisible(w.cmdForw);
    QCOMPARE(w.cmbHraci->currentIndex(), -1);
    QCOMPARE(Panel(w), shown);
    QCOMPARE(Entries(w), entries);
    // Picking from the drop-down chooses as before: Cvrček at event 9.
    Choose(w, 1);
    QCOMPARE(w.cmbHraci->currentText(), kCvrcek);
    QCOMPARE(Panel(w), QStringList({"20 (+ 3/hod)", "456 (+ 12/hod)", "E3", "1"}));
}

void PlayerPanelTest::arrowKeysChooseAfterTyping()
{
    // The arrow keys in the field pick from the list, as the mouse does, also after a
    // typed name has left nothing chosen.
    frmMain& w = *m_window;
    openComplete();
    StepTo(w, 8);
    QLineEdit* edit = w.cmbHraci->lineEdit();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    edit->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(edit->hasFocus());
    Type(edit, QStringLiteral("Brouk (les)"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(w.cmbHraci->currentIndex(), -1);
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(w.cmbHraci->currentIndex(), 0);
    // Brouk's panel at event 8.
    QCOMPARE(Panel(w).first(), QStringLiteral("12 (+ 3/hod)"));
    QVERIFY(!w.lblVeleni->text().isEmpty());
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(w.cmbHraci->currentIndex(), 1);
    QCOMPARE(w.cmbHraci->currentText(), kCvrcek);
}

void PlayerPanelTest::secondReplayKeepsTheIndex_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("expectedIndex");
    QTest::addColumn<QStringList>("panel");
    // The second replay founds one player with its first event.
    QTest::newRow("index within the new list") << 0 << 0 << QStringList{"0 (+ 3/hod)", "0 (+ 0/hod)", "A0", "0"};
    QTest::newRow("index past the new list") << 1 << -1 << QStringList{"17 (+ 3/hod)", "444 (+ 12/hod)", "E3", "1"};
}

void PlayerPanelTest::secondReplayKeepsTheIndex()
{
    QFETCH(int, entry);
    QFETCH(int, expectedIndex);
    QFETCH(QStringList, panel);
    frmMain& w = *m_window;
    openComplete();
    StepTo(w, 8);
    Choose(w, entry);
    OpenThroughMenu(w, *m_dialogs,
                    WriteReplay(*m_dir, "hq.txt",
                                {";Hned;2;2;2;3", "2003-10-03-09-00-00;create_hq;Ales;les;A0",
                                 "2003-10-03-09-01-00;create_hq;Bara;louka;B1"}));
    QCOMPARE(Entries(w), QStringList{"Ales (les)"});
    QCOMPARE(w.cmbHraci->currentIndex(), expectedIndex);
    QCOMPARE(Panel(w), panel);
}

void PlayerPanelTest::valueTemplates_data()
{
    QTest::addColumn<int>("nectar");
    QTest::addColumn<int>("income");
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("territory");
    QTest::addColumn<QString>("hq");
    QTest::addColumn<QStringList>("panel");
    QTest::newRow("plain") << 500 << 12 << 15 << 3 << 4 << "C4" << QStringList{"15 (+ 3/hod)", "500 (+ 12/hod)", "C4", "4"};
    QTest::newRow("negative values") << -40 << -3 << -2 << 0 << 0 << "" << QStringList{"-2 (+ 0/hod)", "-40 (+ -3/hod)", "", "0"};
    QTest::newRow("widest values") << 2147483647 << 32767 << -32768 << 255 << 255 << "O14"
                                   << QStringList{"-32768 (+ 255/hod)", "2147483647 (+ 32767/hod)", "O14", "255"};
}

void PlayerPanelTest::valueTemplates()
{
    QFETCH(int, nectar);
    QFETCH(int, income);
    QFETCH(int, moves);
    QFETCH(int, speed);
    QFETCH(int, territory);
    QFETCH(QString, hq);
    QFETCH(QStringList, panel);
    frmMain& w = *m_window;
    openComplete();
    StepTo(w, 3);
    Choose(w, 0);
    // A command post is fixed when its player joins: the list is made again, the first
    // player founding it on `hq`, the others as they were.
    const PlayerList players = w.world().Players;
    w.world().Players.ResetBlank(0);
    for (int64_t k = 1; k <= players.Last(); ++k) {
        const Player& was = players[k];
        w.world().Players.Append(Player{.Name = was.Name,
                                        .Team = was.Team,
                                        .HQ = k == 1 ? Text(hq.toStdString()) : was.HQ,
                                        .Moves = was.Moves,
                                        .Nectar = was.Nectar,
                                        .NectarIncome = was.NectarIncome,
                                        .Territory = was.Territory,
                                        .Active = was.Active});
    }
    Player& p = w.world().Players[1];
    p.Nectar = nectar;
    p.NectarIncome = static_cast<int16_t>(income);
    p.Moves = static_cast<int16_t>(moves);
    p.Territory = static_cast<uint8_t>(territory);
    w.world().Speed = static_cast<uint8_t>(speed);
    // A person picks the same entry again.
    Choose(w, 0);
    QCOMPARE(Panel(w), panel);
}

QTEST_MAIN(PlayerPanelTest)
#include "player_panel_test.moc"
