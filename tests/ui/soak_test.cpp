// A soak test of the viewer window: one frmMain played by a seeded random sequence of
// user actions (the buttons of both rows, the mode and view-mode options, the player list
// and its edit field, typing into the field box, tile clicks, slide-show ticks, opening
// the example replays and the broken files of tests/fixtures, or cancelling the dialog),
// with the window's invariants checked after every action:
// - with a replay shown, the position is within 1..EventCount, lbl, lblTah and lblCas
//   show the world's status, the buttons are enabled as the position gives them, the
//   tiles show what DrawTiles gives for the world in the selected view mode (or the plain
//   picture until the first drawing after an opening), the player list lists the players
//   created so far and the panel shows the chosen one; without one, the window is as at
//   start;
// - each action did what its rule says (a step moved by one, a start button started the
//   show, a tick stepped or stopped, a tile click filled the field inspector, an option
//   clicked is the one chosen);
// - every message box shows a text the program has: a loader's or an engine's message
//   with a failure description, the forgery warning, or a bare description; only the
//   opening shows loader messages and only the moves show the engine's; and no handler
//   runs while a box or the file dialog is open.
// Beside it, the smallest case of each fault the soak has found, as a test of its own.
//
// The run is the same for the same seed: the slide-show's ticks are delivered by the test
// as the timer would (only while it is enabled), and nothing lets the real timer's 1000
// or 5000 ms pass inside the event loop. QM_SOAK_SEED and QM_SOAK_ACTIONS choose another
// seed and length for runs by hand; a failure names the seed, the action's number and the
// actions that led to it.
//
// An opening that fails while building the grid stops halfway: the new world is loaded,
// while the buttons, the list and the labels are still the old replay's. Until the next
// good opening only the message texts and crash-freedom are checked in that state, and
// the positions outside 1..EventCount a user can reach there are counted in the summary.

// own (the window first: moc of Qt 6.4 cannot parse <concepts> when a core header is
// the first thing it reads)
#include "ui/frm_main.h"
#include "model/cell_address.h"
#include "model/failure.h"
#include "model/field_info.h"
#include "model/map_tiles.h"
#include "ui/event_time_text.h"
#include "ui/toolkit/caption.h"
#include "ui_test_support.h"

// Qt
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

// std
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace quillmoor;
using namespace quillmoor::uitest;

namespace {

constexpr uint32_t kDefaultSeed = 20031003;
constexpr int kDefaultActions = 20000;
constexpr size_t kLogLength = 40;

enum class Kind { Button, Mode, View, ListChoose, ListType, FieldType, Tile, Tick, Open };
const char* const kKindNames[] = {"button", "mode", "view", "list-choose", "list-type", "field-type", "tile", "tick",
                                  "open"};

// What the window shows: a replay, none, or the half-built state a failed grid leaves.
enum class Shown { None, Replay, HalfOpen };

enum class MessageKind { Loader, Engine, Forgery, Bare };
const char* const kMessageKindNames[] = {"loader", "engine", "forgery", "bare"};

const QString kLoaderPrefix = QStringLiteral("Chyba pri nacitani replaye - ");
const QString kEnginePrefix = QStringLiteral("Chyba pri provadeni tahu - ");
const QString kForgery =
    QStringLiteral("Chyba - zaznam je padelek - hrac nema dostatecny pocet tahu na provedeni tahu");

const char* const kDescriptions[] = {desc::kSubscriptOutOfRange, desc::kTypeMismatch,     desc::kOverflow,
                                     desc::kFileNotFound,        desc::kInputPastEndOfFile, desc::kFileAccessError,
                                     desc::kPathIsDirectory,     desc::kFileReadError,      desc::kDivisionByZero,
                                     desc::kInvalidArgument};

// The kind of a message text, or nothing when the program has no such text.
std::optional<MessageKind> KindOf(const QString& text)
{
    if (text == kForgery)
        return MessageKind::Forgery;
    for (const char* d : kDescriptions) {
        const QString description = QString::fromLatin1(d);
        if (text == kLoaderPrefix + description)
            return MessageKind::Loader;
        if (text == kEnginePrefix + description)
            return MessageKind::Engine;
        if (text == description)
            return MessageKind::Bare;
    }
    return std::nullopt;
}

// What opening one of the broken files must do: the message boxes, in order, and what the
// window shows afterwards.
struct FixtureOutcome {
    QStringList messages;
    Shown shown;
};

const std::map<QString, FixtureOutcome>& FixtureOutcomes()
{
    const auto loader = [](const char* d) { return kLoaderPrefix + QString::fromLatin1(d); };
    // A load that leaves no event: applying event 1 says there is none.
    const QString noEvent = kEnginePrefix + QString::fromLatin1(desc::kSubscriptOutOfRange);
    static const std::map<QString, FixtureOutcome> outcomes = {
        {"empty.txt", {{loader(desc::kInputPastEndOfFile), noEvent}, Shown::None}},
        // Bytes that are no text: the first "line" has no six fields.
        {"binary.bin", {{loader(desc::kSubscriptOutOfRange), noEvent}, Shown::None}},
        {"header-only.txt", {{noEvent}, Shown::None}},
        {"header-five-fields.txt", {{loader(desc::kSubscriptOutOfRange), noEvent}, Shown::None}},
        {"map-over-255-fields.txt", {{loader(desc::kOverflow), noEvent}, Shown::None}},
        // The events before the line with a 31st month are shown.
        {"bad-time.txt", {{loader(desc::kTypeMismatch)}, Shown::Replay}},
        {"long-line.txt", {{}, Shown::Replay}},
        // Event 1 lies inside the map; the later ones fail when they are applied.
        {"fields-outside-map.txt", {{}, Shown::Replay}},
        {"one-event.txt", {{}, Shown::Replay}},
        // Columns past the last letter get no label; the rest of the grid is built.
        {"wide-map.txt", {{}, Shown::Replay}},
    };
    return outcomes;
}

// Types a text key by key. QTest::keyClicks knows printable ASCII only: the letters of
// the code page ("č", "Ž") and control characters come as key presses that carry their
// text, as a keyboard layout sends them.
void TypeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The name of field k as the window writes it; "" where the column letters have run out
// of the code page (a map of more than 191 columns).
QString FieldName(const World& world, int64_t k)
{
    try {
        return toolkit::Caption(CellName(world, k));
    } catch (const Failure&) {
        return QString();
    }
}

// A file to open, with how often it is chosen.
struct Choice {
    QString label;  // for the log and the summary
    QString path;   // "" cancels the dialog
    int weight;
};

}  // namespace

class SoakTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void choosingTheChosenOptionAgainKeepsIt_data();
    void choosingTheChosenOptionAgainKeepsIt();
    void randomUserSession();

private:
    // --- the run ---
    void act(Kind kind);
    void clickButton();
    void clickMode();
    void clickView();
    void chooseInList();
    void typeInList();
    void typeInFieldBox();
    void clickTile();
    void tick();
    void open();

    // --- the checks ---
    void checkMessages(Kind kind, Shown before);
    void checkWindow();
    void checkReplayShown();
    void checkNoReplayShown();
    void checkPlayerPanel();
    void checkFieldInspector(int k);
    void check(bool ok, const QString& what);

    // --- helpers ---
    void press(QAbstractButton* button);
    QList<QPushButton*> clickableButtons() const;
    std::vector<int> clickableTiles() const;
    ViewMode viewMode() const;
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    void log(const QString& what);

    std::mt19937 m_random;
    uint32_t m_seed = kDefaultSeed;
    int m_actions = kDefaultActions;
    int m_index = 0;
    std::deque<QString> m_log;
    bool m_failed = false;

    QTemporaryDir m_dir;
    frmMain* m_window = nullptr;
    ScriptedDialogs* m_dialogs = nullptr;
    std::vector<Choice> m_files;

    Shown m_shown = Shown::None;
    bool m_drawn = false;             // Zobraz has run since the last good opening
    int m_fieldBoxChanges = 0;        // textChanged of txtPolicko during the action
    bool m_stepAction = false;        // the action may apply events (a move or the opening)

    std::map<Kind, int> m_kindCounts;
    std::map<QString, int> m_buttonCounts;
    std::map<MessageKind, int> m_messageCounts;
    int m_refusedWhileOpen = 0;       // entries refused while a box or the dialog was open
};

void SoakTest::initTestCase()
{
    QuietOffscreenSizeHintNotice();

    bool ok = false;
    const uint32_t seed = qEnvironmentVariable("QM_SOAK_SEED").toUInt(&ok);
    if (ok)
        m_seed = seed;
    const int actions = qEnvironmentVariableIntValue("QM_SOAK_ACTIONS", &ok);
    if (ok && actions > 0)
        m_actions = actions;
    m_random.seed(m_seed);
    QVERIFY(m_dir.isValid());

    // The examples most often: they are where the moves are. The broken files in turn, a
    // file that is not there, a folder, and the cancelled dialog.
    const QDir examples(ExamplePath(QString()));
    const QStringList exampleNames = examples.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    QVERIFY(!exampleNames.isEmpty());
    for (const QString& name : exampleNames)
        m_files.push_back({"examples/" + name, examples.filePath(name), 6});
    const QDir fixtures(QStringLiteral(QM_FIXTURES_DIR));
    for (const auto& [name, outcome] : FixtureOutcomes()) {
        QVERIFY2(fixtures.exists(name), qPrintable(name));
        m_files.push_back({"fixtures/" + name, fixtures.filePath(name), 2});
    }
    // Its row label is placed beside a first tile that does not exist: the opening's own
    // failure, halfway through the grid.
    m_files.push_back({"a map without columns", WriteReplay(m_dir, QStringLiteral("no-columns.txt"), WorldOnlyReplay(0, 1)), 2});
    m_files.push_back({"missing file", m_dir.filePath(QStringLiteral("missing.txt")), 1});
    m_files.push_back({"a folder", m_dir.path(), 1});
    m_files.push_back({"cancel", QString(), 3});
}

void SoakTest::init()
{
    // The window must not warn about anything, in the whole run.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

// Found by the soak: a click on the option already chosen must leave it chosen, in both
// groups, and leave the other group's choice alone.
void SoakTest::choosingTheChosenOptionAgainKeepsIt_data()
{
    QTest::addColumn<bool>("modes");  // the mode options ov, else the view modes o
    QTest::addColumn<int>("chosen");
    QTest::newRow("Ovladat po tazich") << true << 0;
    QTest::newRow("Slide-show") << true << 1;
    QTest::newRow("Jako louka") << false << 0;
    QTest::newRow("Jako les") << false << 1;
    QTest::newRow("Videt vse") << false << 2;
}

void SoakTest::choosingTheChosenOptionAgainKeepsIt()
{
    QFETCH(bool, modes);
    QFETCH(int, chosen);
    frmMain w;
    ScriptedDialogs dialogs(w);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    const QList<QRadioButton*> options = modes ? QList<QRadioButton*>{w.ov(0), w.ov(1)}
                                               : QList<QRadioButton*>{w.o(0), w.o(1), w.o(2)};
    if (!options[chosen]->isChecked())
        ClickVisible(options[chosen]);
    QVERIFY(options[chosen]->isChecked());
    ClickVisible(options[chosen]);  // the option already chosen
    for (int k = 0; k < options.size(); ++k)
        QCOMPARE(options[k]->isChecked(), k == chosen);
    QVERIFY(modes ? w.o(2)->isChecked() : w.ov(0)->isChecked());
    // The row of the chosen mode shows.
    QCOMPARE(w.cmdForw->isVisible(), w.ov(0)->isChecked());
    QCOMPARE(w.cmdD->isVisible(), w.ov(1)->isChecked());
}

void SoakTest::randomUserSession()
{
    frmMain window;
    ScriptedDialogs dialogs(window);
    m_window = &window;
    m_dialogs = &dialogs;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    connect(window.txtPolicko, &QLineEdit::textChanged, this, [this] { ++m_fieldBoxChanges; });

    // While a box or the dialog is open, the window is inside a handler: every entry, a
    // tick as much as a click, must be refused, and nothing may move.
    dialogs.whileMessageOpen = [this] {
        check(m_window->HandlerBusy(), "a message box is open outside a handler");
        if (!chance(0.25))
            return;
        const int16_t position = m_window->CurrentEvent;
        check(!m_window->RunHandler([this] { m_window->tSlide_Timer(); }), "a tick ran while a message box was open");
        const QList<QPushButton*> buttons = clickableButtons();
        if (!buttons.isEmpty())
            press(buttons[pick(int(buttons.size()))]);
        check(m_window->CurrentEvent == position, "the position moved while a message box was open");
        ++m_refusedWhileOpen;
    };
    dialogs.whileFileDialogOpen = [this] {
        check(m_window->HandlerBusy(), "the file dialog is open outside a handler");
        if (chance(0.25)) {
            check(!m_window->RunHandler([this] { m_window->tSlide_Timer(); }),
                  "a tick ran while the file dialog was open");
            ++m_refusedWhileOpen;
        }
    };

    QElapsedTimer clock;
    clock.start();
    checkWindow();
    for (m_index = 1; m_index <= m_actions && !m_failed; ++m_index) {
        // The kinds a user could do now, with their weights: only what is visible and
        // enabled can be clicked or typed into, and the timer ticks only while it runs.
        std::vector<std::pair<Kind, int>> kinds = {{Kind::Mode, 3}, {Kind::View, 7}, {Kind::Open, 3}};
        if (!clickableButtons().isEmpty())
            kinds.push_back({Kind::Button, 30});
        if (window.cmbHraci->isEnabled()) {
            kinds.push_back({Kind::ListType, 4});
            if (window.cmbHraci->count() > 0)
                kinds.push_back({Kind::ListChoose, 5});
        }
        if (window.txtPolicko->isEnabled())
            kinds.push_back({Kind::FieldType, 8});
        if (!clickableTiles().empty())
            kinds.push_back({Kind::Tile, 9});
        if (window.tSlide.Enabled())
            kinds.push_back({Kind::Tick, 25});
        std::vector<int> weights;
        for (const auto& entry : kinds)
            weights.push_back(entry.second);
        const Kind kind = kinds[std::discrete_distribution<size_t>(weights.begin(), weights.end())(m_random)].first;

        const Shown before = m_shown;
        act(kind);
        ++m_kindCounts[kind];
        if (QTest::currentTestFailed())
            check(false, "a check inside the action failed");
        checkMessages(kind, before);
        checkWindow();
    }
    const qint64 elapsed = clock.elapsed();
    m_window = nullptr;
    m_dialogs = nullptr;
    if (m_failed)
        return;

    QStringList kindCounts;
    for (const auto& [kind, count] : m_kindCounts)
        kindCounts.append(QStringLiteral("%1 %2").arg(QLatin1String(kKindNames[int(kind)])).arg(count));
    QStringList buttonCounts;
    for (const auto& [name, count] : m_buttonCounts)
        buttonCounts.append(QStringLiteral("%1 %2").arg(name).arg(count));
    QStringList messageCounts;
    for (const auto& [kind, count] : m_messageCounts)
        messageCounts.append(QStringLiteral("%1 %2").arg(QLatin1String(kMessageKindNames[int(kind)])).arg(count));
    qInfo().noquote() << QStringLiteral("soak: seed %1, %2 actions in %3 ms; %4; buttons: %5; message boxes: %6; "
                                        "entries refused while a box or the dialog was open: %7")
                             .arg(m_seed)
                             .arg(m_actions)
                             .arg(elapsed)
                             .arg(kindCounts.join(QStringLiteral(", ")), buttonCounts.join(QStringLiteral(", ")),
                                  messageCounts.join(QStringLiteral(", ")))
                             .arg(m_refusedWhileOpen);
    // A full run reaches every kind of box the window has.
    if (m_actions >= kDefaultActions) {
        for (MessageKind kind : {MessageKind::Loader, MessageKind::Engine, MessageKind::Forgery, MessageKind::Bare})
            QVERIFY2(m_messageCounts[kind] > 0, kMessageKindNames[int(kind)]);
    }
}

// --- the actions -------------------------------------------------------------------

void SoakTest::act(Kind kind)
{
    m_fieldBoxChanges = 0;
    m_stepAction = false;
    switch (kind) {
    case Kind::Button:
        clickButton();
        break;
    case Kind::Mode:
        clickMode();
        break;
    case Kind::View:
        clickView();
        break;
    case Kind::ListChoose:
        chooseInList();
        break;
    case Kind::ListType:
        typeInList();
        break;
    case Kind::FieldType:
        typeInFieldBox();
        break;
    case Kind::Tile:
        clickTile();
        break;
    case Kind::Tick:
        tick();
        break;
    case Kind::Open:
        open();
        break;
    }
}

void SoakTest::clickButton()
{
    frmMain& w = *m_window;
    // The step forward most often, then the stop, the fast show forward and the step back,
    // so that shows run and replays get played through; every visible, enabled button has
    // its turn.
    const QList<QPushButton*> buttons = clickableButtons();
    std::vector<int> weights;
    for (QPushButton* b : buttons)
        weights.push_back(b == w.cmdForw ? 4 : (b == w.cmdS || b == w.cmdRD || b == w.cmdBack) ? 2 : 1);
    QPushButton* button = buttons[int(std::discrete_distribution<int>(weights.begin(), weights.end())(m_random))];
    log("click " + button->objectName());
    ++m_buttonCounts[button->objectName()];

    const Shown shown = m_shown;
    const int16_t position = w.CurrentEvent;
    const int16_t count = w.world().EventCount;
    m_stepAction = true;
    press(button);
    if (shown != Shown::Replay)
        return;

    // What each button does by its rule.
    const auto moved = [&](int expected, const char* what) {
        check(w.CurrentEvent == expected,
              QStringLiteral("%1: position %2, expected %3")
                  .arg(QLatin1String(what))
                  .arg(w.CurrentEvent)
                  .arg(expected));
    };
    const auto started = [&](bool forward, int interval) {
        check(w.tSlide.Enabled() && w.tSlide.Interval() == interval && w.SlideForward == forward && w.cmdS->isEnabled(),
              "the show did not start as the button says");
        moved(forward ? position + 1 : position - 1, "the first step of the show");
    };
    if (button == w.cmdForw)
        moved(position + 1, "one step forward");
    else if (button == w.cmdBack)
        moved(position - 1, "one step back");
    else if (button == w.cmdBegin || button == w.cmdSBegin)
        moved(1, "to the first event");
    else if (button == w.cmdEnd || button == w.cmdSEnd)
        moved(count, "to the last event");
    else if (button == w.cmdRD)
        started(true, 1000);
    else if (button == w.cmdD)
        started(true, 5000);
    else if (button == w.cmdRZ)
        started(false, 1000);
    else if (button == w.cmdZ)
        started(false, 5000);
    else if (button == w.cmdS) {
        check(!w.tSlide.Enabled() && !w.cmdS->isEnabled(), "the stop left the show running");
        moved(position, "the stop");
    }
    // Every button but the stop ends with a drawing.
    if (button != w.cmdS)
        m_drawn = true;
}

void SoakTest::clickMode()
{
    frmMain& w = *m_window;
    const int index = pick(2);
    log(QStringLiteral("choose ov(%1)").arg(index));
    const bool wasChosen = w.ov(index)->isChecked();
    const bool running = w.tSlide.Enabled();
    press(w.ov(index));
    check(w.ov(index)->isChecked(), "the mode option was not chosen");
    // Choosing the other mode stops a running show; the mode already chosen changes nothing.
    check(w.tSlide.Enabled() == (wasChosen && running), "the mode switch left the timer in the wrong state");
}

void SoakTest::clickView()
{
    frmMain& w = *m_window;
    const int index = pick(3);
    log(QStringLiteral("click o(%1)").arg(index));
    press(w.o(index));
    check(w.o(index)->isChecked(), "the view mode was not chosen");
    if (m_shown == Shown::Replay)
        m_drawn = true;
}

void SoakTest::chooseInList()
{
    frmMain& w = *m_window;
    QComboBox* list = w.cmbHraci;
    if (chance(0.3)) {
        // Open the list and click an entry, as with the mouse.
        const int row = pick(list->count());
        log(QStringLiteral("pick cmbHraci entry %1 from the open list").arg(row));
        list->showPopup();
        QAbstractItemView* view = list->view();
        check(view->isVisible(), "the list did not open");
        const QModelIndex entry = view->model()->index(row, 0);
        view->scrollTo(entry);
        // Near the entry's left end: a long name runs past the list's right edge.
        const QRect rect = view->visualRect(entry);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(rect.left() + qMin(5, rect.width() - 1), rect.center().y()));
        check(!view->isVisible(), "the list stayed open after a click on an entry");
        if (view->isVisible())
            list->hidePopup();
        check(list->currentIndex() == row, "the entry clicked is not the one chosen");
        return;
    }
    static const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_PageUp, Qt::Key_PageDown};
    const Qt::Key key = keys[pick(int(std::size(keys)))];
    log(QStringLiteral("key %1 in cmbHraci").arg(QKeySequence(key).toString()));
    QTest::keyClick(list, key);
}

void SoakTest::typeInList()
{
    frmMain& w = *m_window;
    QLineEdit* edit = w.cmbHraci->lineEdit();
    QStringList texts = {QString(), QStringLiteral("B"), QStringLiteral("xyz"), QStringLiteral("Zvolte hrace"),
                         QStringLiteral("č")};
    // An entry of the list as it stands, cut short: a person types a name, not a page.
    for (int k = 0; k < w.cmbHraci->count() && k < 4; ++k)
        texts.append(w.cmbHraci->itemText(k).left(24));
    const QString text = texts[pick(int(texts.size()))];
    const bool clear = chance(0.6);
    const int backspaces = chance(0.3) ? pick(4) + 1 : 0;
    const bool enter = chance(0.4);
    log(QStringLiteral("type in cmbHraci%1 \"%2\" bs%3%4")
            .arg(clear ? " (cleared)" : "")
            .arg(text)
            .arg(backspaces)
            .arg(enter ? " enter" : ""));
    const QString before = edit->text();
    const int entries = w.cmbHraci->count();
    if (clear) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    TypeText(edit, text);
    for (int k = 0; k < backspaces; ++k)
        QTest::keyClick(edit, Qt::Key_Backspace);
    // A typed text chooses nobody and is not completed; Enter on an entry's exact text
    // picks that entry, as the drop-down would.
    if (edit->text() != before)
        check(w.cmbHraci->currentIndex() == -1, "typing into the list left a player chosen");
    if (enter)
        QTest::keyClick(edit, Qt::Key_Return);
    check(w.cmbHraci->count() == entries, "typing into the list changed its entries");
}

void SoakTest::typeInFieldBox()
{
    frmMain& w = *m_window;
    QLineEdit* box = w.txtPolicko;
    // Half of the time a field of the map; else a text that is none: empty, blanks, a
    // digit first, lower case, past the map, signs, hexadecimal, fractions, letters of
    // the code page and past "Z", or random characters.
    QString text;
    const int64_t fields = int64_t{w.world().MapCols} * w.world().MapRows;
    if (fields > 0 && w.world().Cells.Last() >= fields && chance(0.5)) {
        text = FieldName(w.world(), 1 + pick(int(fields)));
    } else if (chance(0.7)) {
        static const QStringList invalid = {"",   " A1", "1A",  "a0",  "Z9", "A-1", "&H1", "A.5", "Ž3", "A 1",
                                            "K0", "A99", "@0",  "[0",  "AA", "A1x", "A",   "B",   "A00", "A+1"};
        text = invalid[pick(int(invalid.size()))];
    } else {
        static const QString alphabet = QStringLiteral("ABCDEFaz0123459 .-&+Žč[");
        for (int n = pick(4) + 1; n > 0; --n)
            text.append(alphabet[pick(int(alphabet.size()))]);
    }
    const bool clear = chance(0.7);
    const int backspaces = chance(0.25) ? pick(3) + 1 : 0;
    log(QStringLiteral("type in txtPolicko%1 \"%2\" bs%3").arg(clear ? " (cleared)" : "").arg(text).arg(backspaces));
    if (clear) {
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Backspace);
    }
    TypeText(box, text);
    for (int k = 0; k < backspaces; ++k)
        QTest::keyClick(box, Qt::Key_Backspace);
    check(box->text().size() <= 3, "the field box holds more than 3 characters");

    // The last change filled the panel for the text as it stands now, when that names a
    // field of the map.
    // An empty text names no field, not even one of a column without a letter.
    if (m_shown != Shown::Replay || m_fieldBoxChanges == 0 || box->text().isEmpty())
        return;
    for (int64_t k = 1; k <= fields; ++k) {
        if (FieldName(w.world(), k) == box->text()) {
            checkFieldInspector(int(k));
            break;
        }
    }
}

void SoakTest::clickTile()
{
    frmMain& w = *m_window;
    const std::vector<int> tiles = clickableTiles();
    const int k = tiles[size_t(pick(int(tiles.size())))];
    log(QStringLiteral("click tile m(%1)").arg(k));
    const QStringList before = {w.lblPTyp->text(), w.lblPVlastnik->text(), w.lblPTypArmady->text(),
                                w.lblPPArmady->text()};
    ClickVisible(w.m(k));
    if (m_shown != Shown::Replay)
        return;
    const QString name = FieldName(w.world(), k);
    check(w.txtPolicko->text() == name, "the tile click did not name its field");
    // A field of a column without a letter has no name: the inspector keeps its texts.
    if (name.isEmpty())
        check(before == QStringList{w.lblPTyp->text(), w.lblPVlastnik->text(), w.lblPTypArmady->text(),
                                    w.lblPPArmady->text()},
              "a click on a field without a name changed the inspector");
    else
        checkFieldInspector(k);
}

void SoakTest::tick()
{
    frmMain& w = *m_window;
    log("tick");
    const Shown shown = m_shown;
    const int16_t position = w.CurrentEvent;
    const bool forward = w.SlideForward;
    // The tick's UpdateButtons decides on the position as it stands.
    const bool stops = forward ? position == w.world().EventCount : position < 2;
    m_stepAction = true;
    check(w.RunHandler([&w] { w.tSlide_Timer(); }), "a tick was refused outside any handler");
    if (shown != Shown::Replay)
        return;
    if (stops) {
        check(!w.tSlide.Enabled() && !w.cmdS->isEnabled() && w.CurrentEvent == position,
              "the show did not stop at its end");
    } else {
        check(w.CurrentEvent == (forward ? position + 1 : position - 1), "the tick did not step the show");
        m_drawn = true;
    }
}

void SoakTest::open()
{
    frmMain& w = *m_window;
    std::vector<int> weights;
    for (const Choice& c : m_files)
        weights.push_back(c.weight);
    const Choice& choice = m_files[size_t(std::discrete_distribution<int>(weights.begin(), weights.end())(m_random))];
    log("open " + choice.label);
    m_stepAction = true;
    const int messagesBefore = int(m_dialogs->messages.size());
    const QString eventBefore = w.lblTah->text();
    OpenThroughMenu(w, *m_dialogs, choice.path);
    const QStringList messages = m_dialogs->messages.mid(messagesBefore);

    if (choice.path.isEmpty()) {
        // A cancel changes nothing.
        check(messages.isEmpty() && w.lblTah->text() == eventBefore, "the cancelled dialog changed the window");
        return;
    }
    bool bare = false;
    for (const QString& text : messages)
        bare = bare || KindOf(text) == MessageKind::Bare;
    if (bare)
        m_shown = Shown::HalfOpen;
    else
        m_shown = w.world().EventCount >= 1 ? Shown::Replay : Shown::None;
    m_drawn = false;

    const QString name = QFileInfo(choice.path).fileName();
    const auto fixture = FixtureOutcomes().find(name);
    if (choice.label.startsWith(QLatin1String("fixtures/")) && fixture != FixtureOutcomes().end()) {
        check(messages == fixture->second.messages,
              QStringLiteral("the opening showed [%1]").arg(messages.join(QStringLiteral(" | "))));
        check(m_shown == fixture->second.shown, "the opening did not end as this file must");
    }
    // After the loader's message, applying event 1 says there is no event.
    const QString noEvent = kEnginePrefix + desc::kSubscriptOutOfRange;
    if (choice.label == QLatin1String("missing file"))
        check(messages == QStringList{kLoaderPrefix + desc::kFileNotFound, noEvent} && m_shown == Shown::None,
              "a missing file did not say so");
    if (choice.label == QLatin1String("a map without columns"))
        check(messages == QStringList{QString::fromLatin1(desc::kSubscriptOutOfRange)} && m_shown == Shown::HalfOpen,
              "a map without columns did not fail in the grid");
    if (choice.label == QLatin1String("a folder"))
        check(messages == QStringList{kLoaderPrefix + desc::kPathIsDirectory, noEvent} && m_shown == Shown::None,
              "a folder did not say so");
    if (m_shown == Shown::Replay)
        check(w.CurrentEvent == 1 && !w.cmdS->isEnabled(), "the opening did not show event 1 with the stop disabled");
}

// --- the checks --------------------------------------------------------------------

void SoakTest::checkMessages(Kind kind, Shown before)
{
    for (const QString& text : m_dialogs->messages) {
        const std::optional<MessageKind> messageKind = KindOf(text);
        check(messageKind.has_value(), QStringLiteral("a message the program does not have: \"%1\"").arg(text));
        if (!messageKind)
            continue;
        ++m_messageCounts[*messageKind];
        // The loader speaks only in the opening, the engine only where events are applied;
        // a bare description comes only from the opening or the half-built state.
        if (*messageKind == MessageKind::Loader)
            check(kind == Kind::Open, "a loader message outside the opening: " + text);
        if (*messageKind == MessageKind::Engine || *messageKind == MessageKind::Forgery)
            check(m_stepAction, "an engine message outside a move: " + text);
        if (*messageKind == MessageKind::Bare)
            check(kind == Kind::Open || before == Shown::HalfOpen, "a bare failure outside the opening: " + text);
    }
    m_dialogs->messages.clear();
}

void SoakTest::checkWindow()
{
    frmMain& w = *m_window;
    check(w.windowTitle() == QLatin1String("Quillmoor - Replay v1.1"), "the caption changed");
    check(!w.HandlerBusy(), "a handler is still open after the action");
    // Only one button row shows, the one of the chosen mode; the timer runs only in
    // slide-show mode, at one of its two speeds.
    const bool stepMode = w.ov(0)->isChecked();
    check(stepMode != w.ov(1)->isChecked(), "not exactly one mode is chosen");
    for (QPushButton* b : {w.cmdBack, w.cmdForw, w.cmdBegin, w.cmdEnd})
        check(b->isVisible() == stepMode, b->objectName() + " shows in the wrong mode");
    for (QPushButton* b : {w.cmdSBegin, w.cmdRD, w.cmdD, w.cmdS, w.cmdZ, w.cmdRZ, w.cmdSEnd})
        check(b->isVisible() == !stepMode, b->objectName() + " shows in the wrong mode");
    if (w.tSlide.Enabled())
        check(!stepMode && (w.tSlide.Interval() == 1000 || w.tSlide.Interval() == 5000),
              "the timer runs outside the slide-show or at a wrong interval");
    switch (m_shown) {
    case Shown::Replay:
        checkReplayShown();
        break;
    case Shown::None:
        checkNoReplayShown();
        break;
    case Shown::HalfOpen:
        // The grid could not be built, but the navigation follows the list now loaded.
        check(w.CurrentEvent >= 1 && w.CurrentEvent <= w.world().EventCount,
              "the position left the list after an opening that failed to build the grid");
        break;
    }
}

void SoakTest::checkReplayShown()
{
    frmMain& w = *m_window;
    const World& world = w.world();
    const int16_t position = w.CurrentEvent;
    const int16_t count = world.EventCount;
    check(count == world.Events.Last(), "EventCount and the event list disagree");
    check(position >= 1 && position <= count, QStringLiteral("position %1 outside 1..%2").arg(position).arg(count));
    if (position < 1 || position > count)
        return;

    check(w.lblTah->text() == QStringLiteral("%1 (%2)").arg(position).arg(count), "lblTah: " + w.lblTah->text());
    check(w.lbl->text() == toolkit::Caption(world.ActionText), "lbl does not show ActionText");
    check(w.lblCas->text() == EventTimeText(world.CurrentTime, QLocale::system()), "lblCas does not show CurrentTime");

    // The enabling rule on the position; hidden buttons keep their state too.
    for (QPushButton* b : {w.cmdBack, w.cmdBegin, w.cmdSBegin, w.cmdZ, w.cmdRZ})
        check(b->isEnabled() == (position > 1), b->objectName() + " enabled against the position");
    for (QPushButton* b : {w.cmdForw, w.cmdEnd, w.cmdSEnd, w.cmdD, w.cmdRD})
        check(b->isEnabled() == (position < count), b->objectName() + " enabled against the position");
    check(w.AtBegin == (position < 2) && w.AtEnd == (position == count), "AtBegin or AtEnd against the position");
    check(w.txtPolicko->isEnabled() && w.cmbHraci->isEnabled(), "the field box or the player list is disabled");

    // The grid, and its pictures: plain until the first drawing, then what the drawing
    // gives for the world as it stands (a drawing again on a copy changes nothing).
    const int tiles = int(world.MapCols) * world.MapRows;
    check(w.m.UBound() == tiles && w.l.UBound() == world.MapCols + world.MapRows, "the grid does not fit the map");
    if (w.m.UBound() != tiles)
        return;
    std::vector<int> expected(size_t(tiles), 2);
    if (m_drawn) {
        World copy = world;
        expected = DrawTiles(copy, viewMode(), tiles);
    }
    for (int k = 1; k <= tiles; ++k) {
        if (w.TileImageNumber(k) != expected[size_t(k - 1)]) {
            check(false, QStringLiteral("tile %1 shows picture %2, expected %3")
                             .arg(k)
                             .arg(w.TileImageNumber(k))
                             .arg(expected[size_t(k - 1)]));
            break;
        }
    }

    // The list holds every player created so far, in creation order.
    QStringList entries;
    for (int64_t k = 1; k <= world.Players.Last(); ++k)
        entries.append(toolkit::Caption(world.Players[k].Name + " (" + world.Players[k].Team + ")"));
    QStringList listed;
    for (int k = 0; k < w.cmbHraci->count(); ++k)
        listed.append(w.cmbHraci->itemText(k));
    check(listed == entries, "the player list does not list the players");
    checkPlayerPanel();
}

void SoakTest::checkNoReplayShown()
{
    frmMain& w = *m_window;
    check(w.CurrentEvent == 0 && w.lblTah->text() == QLatin1String("0") && w.lbl->text().isEmpty()
              && w.lblCas->text().isEmpty(),
          "the status display shows an event without a replay");
    check(w.m.UBound() == 0 && w.l.UBound() == 0, "tiles without a replay");
    for (QPushButton* b : clickableButtons())
        check(false, b->objectName() + " is enabled without a replay");
    check(!w.cmdS->isEnabled() && !w.tSlide.Enabled(), "the show runs without a replay");
    check(!w.txtPolicko->isEnabled() && !w.cmbHraci->isEnabled() && w.cmbHraci->count() == 0,
          "the panels are open without a replay");
}

void SoakTest::checkPlayerPanel()
{
    frmMain& w = *m_window;
    const int index = w.cmbHraci->currentIndex();
    // Nothing chosen: the panel keeps whatever it showed.
    if (index < 0)
        return;
    const Player& p = w.world().Players[index + 1];
    if (p.Active) {
        check(w.lblMnozstviNektaru->text() == QStringLiteral("%1 (+ %2/hod)").arg(p.Nectar).arg(p.NectarIncome)
                  && w.lblPocetTahu->text() == QStringLiteral("%1 (+ %2/hod)").arg(p.Moves).arg(int{w.world().Speed})
                  && w.lblVeleni->text() == toolkit::Caption(p.HQ)
                  && w.lblVelikostUzemi->text() == QString::number(int{p.Territory}),
              QStringLiteral("the panel does not show player %1").arg(index + 1));
    } else {
        check(w.lblVeleni->text() == QLatin1String("Uz nehraje") && w.lblMnozstviNektaru->text().isEmpty()
                  && w.lblPocetTahu->text().isEmpty() && w.lblVelikostUzemi->text().isEmpty(),
              QStringLiteral("the panel does not show player %1 as out").arg(index + 1));
    }
}

// The four labels of the field inspector for field k, right after the fill, by the rules:
// impassable first (known to all), then the fog, then free land, then an owned field
// whose army the view mode may hide.
void SoakTest::checkFieldInspector(int k)
{
    frmMain& w = *m_window;
    const FieldInfo info = DescribeField(w.world(), k, viewMode());
    // A terrain code without a caption leaves the label as it was.
    const QString typ = info.Terrain ? toolkit::Caption(*info.Terrain) : w.lblPTyp->text();
    const QString owner = toolkit::Caption(info.Owner);
    const QString army = toolkit::Caption(info.ArmyType);
    const QString units = toolkit::Caption(info.ArmyCount);
    check(w.lblPTyp->text() == typ && w.lblPVlastnik->text() == owner && w.lblPTypArmady->text() == army
              && w.lblPPArmady->text() == units,
          QStringLiteral("field %1 shows \"%2\" \"%3\" \"%4\" \"%5\", expected \"%6\" \"%7\" \"%8\" \"%9\"")
              .arg(k)
              .arg(w.lblPTyp->text(), w.lblPVlastnik->text(), w.lblPTypArmady->text(), w.lblPPArmady->text(), typ,
                   owner, army, units));
}

void SoakTest::check(bool ok, const QString& what)
{
    if (ok || m_failed)
        return;
    m_failed = true;
    QString trail;
    for (const QString& entry : m_log)
        trail += "\n  " + entry;
    const QString message = QStringLiteral("seed %1, action %2: %3\nthe last actions:%4\n(repeat with QM_SOAK_SEED=%1 "
                                           "QM_SOAK_ACTIONS=%2)")
                                .arg(m_seed)
                                .arg(m_index)
                                .arg(what, trail);
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
}

// --- helpers -----------------------------------------------------------------------

// A click on a button or an option as a person makes it: mostly as the keyboard's space
// bar or an accessibility tool does (click()), sometimes with the mouse, which also
// paints the pressed button.
void SoakTest::press(QAbstractButton* button)
{
    check(button->isVisible() && button->isEnabled(), button->objectName() + " cannot be clicked");
    if (chance(0.25))
        ClickVisible(button);
    else
        button->click();
}

QList<QPushButton*> SoakTest::clickableButtons() const
{
    const frmMain& w = *m_window;
    QList<QPushButton*> buttons;
    for (QPushButton* b : {w.cmdBegin, w.cmdBack, w.cmdForw, w.cmdEnd, w.cmdSBegin, w.cmdRZ, w.cmdZ, w.cmdS, w.cmdD,
                           w.cmdRD, w.cmdSEnd}) {
        if (b->isVisible() && b->isEnabled())
            buttons.append(b);
    }
    return buttons;
}

// The tiles a person can click: shown, and inside the window's client area (a large map
// runs past the window's edge and is cut off there).
std::vector<int> SoakTest::clickableTiles() const
{
    const frmMain& w = *m_window;
    std::vector<int> tiles;
    for (int k = 1; k <= w.m.UBound(); ++k) {
        const QWidget* tile = w.m(k);
        if (tile->isVisible() && tile->parentWidget()->rect().contains(tile->geometry()))
            tiles.push_back(k);
    }
    return tiles;
}

ViewMode SoakTest::viewMode() const
{
    if (m_window->o(0)->isChecked())
        return ViewMode::AsLouka;
    if (m_window->o(1)->isChecked())
        return ViewMode::AsLes;
    return ViewMode::All;
}

void SoakTest::log(const QString& what)
{
    m_log.push_back(QStringLiteral("#%1 %2").arg(m_index).arg(what));
    if (m_log.size() > kLogLength)
        m_log.pop_front();
}

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
