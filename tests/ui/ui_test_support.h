// Shared helpers of the viewer tests: replay files written in the test, and dialogs under
// the test's control, so no person has to read a box or pick a file.
#pragma once

// own
#include "ui/frm_main.h"

// Qt
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// std
#include <functional>
#include <utility>
#include <string>
#include <vector>

class QComboBox;

namespace quillmoor::uitest {

// Writes a replay file into dir: the lines are UTF-8 here and are written in
// Windows-1250, each ended by CR LF. Returns the file's path.
QString WriteReplay(const QTemporaryDir& dir, const QString& name, const std::vector<std::string>& lines);

// The lines of a replay of one "create_world" event laying out the whole map.
std::vector<std::string> WorldOnlyReplay(int cols, int rows, const std::string& worldName = "Pole");

// Takes over a window's message box and file dialog. Each dialog pops the next file
// name from files ("" stands for a cancel); every message text is recorded. The hooks
// run while the dialog or box would be open, from inside the handler that opened it.
class ScriptedDialogs {
public:
    explicit ScriptedDialogs(frmMain& window);

    QStringList files;
    QStringList messages;
    int fileDialogsShown = 0;
    std::function<void()> whileFileDialogOpen;
    std::function<void()> whileMessageOpen;
};

// Base of the tests that drive one window. Qt Test runs init() and cleanup() around every
// test function, so each starts with a fresh window shown, its dialogs under the test's
// control, and a folder for the replay files it writes (under TMPDIR, removed again
// whether the function passes or fails).
class WindowTest : public QObject {
    Q_OBJECT
public:
    ~WindowTest() override;

protected slots:
    void init();
    void cleanup();

protected:
    QTemporaryDir* m_dir = nullptr;
    frmMain* m_window = nullptr;
    ScriptedDialogs* m_dialogs = nullptr;
    // Set by test classes whose every function must end without a message box.
    bool m_expectNoMessages = false;

private:
    // Deletes the window, its dialogs and the folder with its files.
    void release();
};

// Drops the offscreen platform's notices of what it cannot do (pass size hints on, raise a
// window, grab the keyboard for a drop-down: shown for every window or list it opens, and
// no fault of the program); every other message still reaches Qt Test. Call from
// initTestCase, once Qt Test has set up its own handler.
void QuietOffscreenSizeHintNotice();

// Opens path through the real menu item, as a person does.
void OpenThroughMenu(frmMain& window, ScriptedDialogs& dialogs, const QString& path);

// Lays a map out in the window's world as a loaded replay would leave it, with three
// players and their command posts, and builds the grid (no drawing yet). The map is
// written as rows separated by "/", fields separated by blanks. A field is its terrain
// ("N", "B", "S", "X", "Q" for a code the game does not know, "_" for ""), its owner
// ("." none, "a" Ales of team "les", "b" Bara of team "louka", "o" Olga of team "jiny",
// "g" Duch, who is no player) and its army count (a digit, "-" for -5); a field with a
// positive count holds "Beruška".
void SetUpMap(frmMain& window, const QString& map, const QString& hqAles, const QString& hqBara,
              const QString& hqOlga = QStringLiteral("Z9"));

// The path of one of the example replays shipped with the program.
QString ExamplePath(const QString& name);

// Clicks a visible button, option button or tile with the mouse, as a person does; a click
// on a disabled button does nothing. Fails the test when the control is hidden, since a
// person could not click it.
void ClickVisible(QWidget* control);

// The columns of a drawn row (an entry of a list, grabbed from the screen) that hold text:
// from the first to the last with a pixel far from the row's background, its colour at the
// left edge (a chosen row is drawn in the highlight colour, its text light). {-1, -1} for
// a row with none.
std::pair<int, int> InkColumns(const QImage& row);

// Every entry of the open drop-down of list is drawn whole: its pixels as wide as its text
// (give or take the glyphs' side bearings), unless it has a tooltip, the mark of an entry
// too wide for the screen. Checks the rows the drop-down shows; returns the failures.
QStringList EntriesNotDrawnWhole(const QComboBox* list);

// Steps forward with the "---->" button until the window shows event k.
void StepTo(frmMain& window, int k);

}  // namespace quillmoor::uitest
