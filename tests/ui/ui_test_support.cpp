#include "ui_test_support.h"

// own
#include "model/code_page.h"

// Qt
#include <QAction>
#include <QFile>
#include <QGuiApplication>

namespace quillmoor::uitest {

QString WriteReplay(const QTemporaryDir& dir, const QString& name, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines)
        bytes += EncodeCp1250(line) + "\r\n";
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

std::vector<std::string> WorldOnlyReplay(int cols, int rows, const std::string& worldName)
{
    return {";" + worldName + ";0;" + std::to_string(cols) + ";" + std::to_string(rows) + ";3",
            "2003-10-03-09-00-00;create_world;" + std::string(static_cast<size_t>(cols * rows), 'N')};
}

ScriptedDialogs::ScriptedDialogs(frmMain& window)
{
    window.dialogs().openFile = [this] {
        ++fileDialogsShown;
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

QtMessageHandler g_qtTestHandler = nullptr;

void FilterSizeHintNotice(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message == QLatin1String("This plugin does not support propagateSizeHints()")
        && QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    if (g_qtTestHandler)
        g_qtTestHandler(type, context, message);
}

}  // namespace

void QuietOffscreenSizeHintNotice()
{
    QtMessageHandler previous = qInstallMessageHandler(FilterSizeHintNotice);
    if (previous != FilterSizeHintNotice)
        g_qtTestHandler = previous;
}

void OpenThroughMenu(frmMain& window, ScriptedDialogs& dialogs, const QString& path)
{
    dialogs.files.append(path);
    window.mnuOtevritItem->trigger();
}

}  // namespace quillmoor::uitest
