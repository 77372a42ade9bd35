/*
 * Drives a real frmMain as a person would, with replay files from a temporary folder and scripted
 * answers in place of its dialogs. WindowTest builds that set-up before each test function and
 * takes it down after it, and the free functions then act on its window. A world comes either from
 * a file opened through the menu, which passes through ScriptedDialogs, or straight from SetUpMap,
 * which skips file and dialog. Broken preconditions mostly end the run through qFatal, while the
 * QCOMPARE and QVERIFY checks record a failure and return.
 */
#include "ui_test_support.h"

// own
#include "cp1250_text.h"
#include "model/world.h"

// Qt
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

// std
#include <cstdlib>

namespace quillmoor::uitest {

// The file lies inside dir, so the returned path is good only while that QTemporaryDir lives. A
// second call with the same name replaces the first file.
QString WriteReplay(const QTemporaryDir& dir, const QString& name, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += support::EncodeCp1250(line) + "\r\n";
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

std::vector<std::string> WorldOnlyReplay(int cols, int rows, const std::string& worldName)
{
    // The map is one letter per field without row breaks, so 3 columns and 2 rows give "NNNNNN".
    return {";" + worldName + ";0;" + std::to_string(cols) + ";" + std::to_string(rows) + ";3",
            "2003-10-03-09-00-00;create_world;" + std::string(static_cast<size_t>(cols * rows), 'N')};
}

ScriptedDialogs::ScriptedDialogs(frmMain& window)
{
    // Both hooks capture this, so the object must stay alive and in place as long as the window
    // may open a dialog.
    window.dialogs().openFile = [this] {
        ++fileDialogsShown;
        // Runs before a name is taken, so the hook can still append the file that this same call
        // returns.
        if (whileFileDialogOpen)
            whileFileDialogOpen();
        return files.isEmpty() ? QString() : files.takeFirst();
    };
    window.dialogs().message = [this](const QString& text) {
        messages.append(text);
        if (whileMessageOpen)
            whileMessageOpen();
    };
}

namespace {

// The handler that was installed before the filter; messages that are not dropped go on to it.
QtMessageHandler g_qtTestHandler = nullptr;

void FilterSizeHintNotice(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // What the offscreen platform cannot do for a window or a drop-down: no fault of ours.
    static const QStringList notices = {QStringLiteral("This plugin does not support propagateSizeHints()"),
                                        QStringLiteral("This plugin does not support raise()"),
                                        QStringLiteral("This plugin does not support grabbing the keyboard")};
    if (type == QtWarningMsg && notices.contains(message) && QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    if (g_qtTestHandler)
        g_qtTestHandler(type, context, message);
}

}  // namespace

void QuietOffscreenSizeHintNotice()
{
    QtMessageHandler previous = qInstallMessageHandler(FilterSizeHintNotice);
    // On a second call the previous handler is the filter itself; storing it would make the filter
    // call itself without end.
    if (previous != FilterSizeHintNotice)
        g_qtTestHandler = previous;
}

void OpenThroughMenu(frmMain& window, ScriptedDialogs& dialogs, const QString& path)
{
    // Queued before the trigger, because the file dialog hook takes its name from files. Names
    // left over from earlier are taken first.
    dialogs.files.append(path);
    window.mnuOtevritItem->trigger();
}

namespace {

const char* OwnerName(QChar c)
{
    switch (c.toLatin1()) {
    case 'a':
        return "Ales";
    case 'b':
        return "Bara";
    case 'o':
        return "Olga";
    case 'g':
        return "Duch";
    default:
        return "";
    }
}

}  // namespace

// Example: "Na3 _.0/Bb- N.0" makes 2 rows of 2 columns. Field 1 is "N" of Ales with 3 "Beruška";
// field 3, the first of the second row, is "B" of Bara with count -5 and no army type.
void SetUpMap(frmMain& window, const QString& map, const QString& hqAles, const QString& hqBara, const QString& hqOlga)
{
    World& w = window.world();
    const QStringList rows = map.split(QLatin1Char('/'));
    const QStringList first = rows.first().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    w.MapRows = static_cast<uint8_t>(rows.size());
    w.MapCols = static_cast<uint8_t>(first.size());
    w.Cells.ResetBlank(w.MapRows * w.MapCols);
    // Fields count from 1, row by row, and k runs on across the rows.
    int k = 1;
    for (const QString& row : rows) {
        const QStringList fields = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A row of another length than the first leaves the function here, before the players are
        // set and the grid is built.
        QCOMPARE(fields.size(), int(w.MapCols));
        for (const QString& field : fields) {
            Cell& cell = w.Cells[k++];
            cell.Terrain = field[0] == QLatin1Char('_') ? "" : std::string(1, field[0].toLatin1());
            cell.Owner = OwnerName(field[1]);
            cell.ArmyCount = static_cast<int16_t>(field[2] == QLatin1Char('-') ? -5 : field[2].digitValue());
            cell.ArmyType = cell.ArmyCount > 0 ? "Beruška" : "";
        }
    }
    w.Players.ResetBlank(0);
    const auto addPlayer = [&w](const char* name, const char* team, const QString& hq) {
        w.Players.Append(Player{.Name = name, .Team = team, .HQ = hq.toStdString(), .Active = true});
    };
    addPlayer("Ales", "les", hqAles);
    addPlayer("Bara", "louka", hqBara);
    addPlayer("Olga", "jiny", hqOlga);
    w.Loaded = true;
    window.RefreshAr();
}

QString ExamplePath(const QString& name)
{
    // The macro is joined to "/" at compile time, so it must expand to a string literal.
    return QStringLiteral(QM_EXAMPLES_DIR "/") + name;
}

void ClickVisible(QWidget* control)
{
    if (!control->isVisible())
        qFatal("%s is hidden: no person could click it", qPrintable(control->objectName()));
    // An option button reacts only to a click on its indicator or caption: stay near the
    // left edge, where every control of this window has something to click.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(qMin(5, control->width() - 1), control->height() / 2));
}

void StepTo(frmMain& window, int k)
{
    // A disabled button ends the loop, so a k beyond the last event reaches the check below
    // instead of looping. Steps go forward only: from event 5, asking for 3 fails at once.
    while (window.CurrentEvent < k && window.cmdForw->isEnabled())
        ClickVisible(window.cmdForw);
    if (window.CurrentEvent != k)
        qFatal("could not step to event %d (at %d)", k, int(window.CurrentEvent));
}

void WindowTest::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_window = new frmMain;
    // Hooked up before show(), so that a dialog opened from then on is already answered by the
    // script.
    m_dialogs = new ScriptedDialogs(*m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void WindowTest::cleanup()
{
    // Everything goes first, the folder with its files included, so that a failing check
    // below (which returns from here at once) leaves nothing behind.
    const QStringList messages = m_dialogs ? m_dialogs->messages : QStringList();
    release();
    if (m_expectNoMessages)
        QCOMPARE(messages, QStringList());
}

WindowTest::~WindowTest()
{
    // A test function that failed in init() still leaves no folder behind.
    release();
}

// The window goes before the dialogs its hooks point into. Clearing the pointers lets cleanup()
// and then the destructor both call this.
void WindowTest::release()
{
    delete m_window;
    delete m_dialogs;
    delete m_dir;
    m_window = nullptr;
    m_dialogs = nullptr;
    m_dir = nullptr;
}

std::pair<int, int> InkColumns(const QImage& row)
{
    // The background is sampled at the left edge, half way down, so that pixel must exist and be
    // free of text.
    const int background = qGray(row.pixel(0, row.height() / 2));
    int first = -1;
    int last = -1;
    for (int x = 0; x < row.width(); ++x) {
        for (int y = 0; y < row.height(); ++y) {
            // Grey values run from 0 to 255: on white (255) a pixel counts as ink from 154 down.
            if (std::abs(qGray(row.pixel(x, y)) - background) > 100) {
                if (first < 0)
                    first = x;
                last = x;
                // One ink pixel settles the column. Blank columns between letters do not matter,
                // as only the outermost ones are kept.
                break;
            }
        }
    }
    return {first, last};
}

QStringList EntriesNotDrawnWhole(const QComboBox* list)
{
    QStringList failures;
    QAbstractItemView* view = list->view();
    // One grab serves all rows, so the drop-down must already be open. Rows are cut out by
    // viewport coordinates, which equal image pixels at a device pixel ratio of 1.
    const QImage picture = view->viewport()->grab().toImage();
    const QFontMetrics metrics(view->font());
    for (int i = 0; i < list->count(); ++i) {
        // What the viewport shows of the row: an entry wider than the list runs on past
        // its edge, out of sight.
        const QRect rect = view->visualRect(view->model()->index(i, 0)).intersected(view->viewport()->rect());
        // Rows scrolled out of view have an empty rectangle and are not judged.
        if (rect.isEmpty() || list->itemData(i, Qt::ToolTipRole).isValid())
            continue;
        const QString entry = list->itemText(i);
        const auto [first, last] = InkColumns(picture.copy(rect));
        // A row without ink is {-1, -1}, which the formula alone would count as 1 pixel. Columns 4
        // to 43 make 40.
        const int drawn = first < 0 ? 0 : last - first + 1;
        const int text = metrics.horizontalAdvance(entry);
        // With a text 43 wide, 40 drawn pixels pass and 39 are reported.
        if (drawn < text - 3)
            failures << QStringLiteral("\"%1\" drawn %2 pixels wide, its text is %3").arg(entry).arg(drawn).arg(text);
    }
    return failures;
}

}  // namespace quillmoor::uitest
