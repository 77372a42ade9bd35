// Shared helpers of the viewer tests: replay files written in the test, and dialogs under
// the test's control, so no person has to read a box or pick a file.
#pragma once

// own
#include "ui/frm_main.h"

// Qt
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// std
#include <functional>
#include <string>
#include <vector>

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

// Drops the offscreen platform's notice that it cannot pass size hints on (shown for every
// top-level window it opens, and no fault of the program); every other message still
// reaches Qt Test. Call from initTestCase, once Qt Test has set up its own handler.
void QuietOffscreenSizeHintNotice();

// Opens path through the real menu item, as a person does.
void OpenThroughMenu(frmMain& window, ScriptedDialogs& dialogs, const QString& path);

}  // namespace quillmoor::uitest
