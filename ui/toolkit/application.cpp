// The toolkit's start, settings and texts (see application.h).
#include "ui/toolkit/application.h"

// Qt
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

// std
#include <sys/stat.h>
#include <unistd.h>

namespace quillmoor::toolkit {

void PrepareProcess()
{
    // On a desktop the toolkit picks that desktop's platform theme: as GNOME, Xfce or MATE
    // the GTK theme, which starts GTK inside the viewer and shows GTK's file dialog
    // instead of the toolkit's own. That dialog is English whatever translation we load,
    // keeps the chosen file in ~/.local/share/recently-used.xbel and its window size and
    // columns in ~/.config/dconf, and GTK makes ~/.config/gtk-3.0 and talks to the session
    // bus. Not taking the desktop's settings keeps the toolkit's generic theme on every
    // desktop, which is what the window was laid out and tested with: the same fonts,
    // colours and dialog everywhere. The toolkit reads this before it chooses a theme, so
    // it must be set before the application object is made.
    QGuiApplication::setDesktopSettingsAware(false);
    // And whatever theme is loaded all the same (one a user names explicitly), no dialog
    // of it: the file dialog is always the toolkit's own, with its Czech texts.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    KeepSessionBusFromLaunching();
}

bool KeepSessionBusFromLaunching()
{
    // The message bus library (libdbus, and GLib's alike) finds the session bus from
    // DBUS_SESSION_BUS_ADDRESS, else from the socket "bus" in the runtime folder when
    // that is a socket of this user's; failing both it "autolaunches" one through
    // dbus-launch, where that is installed: a bus daemon for the display that stays after
    // the viewer has ended, and its address written to ~/.dbus/session-bus/. The toolkit
    // asks for the session bus at start-up (the accessibility bridge, the menu and tray
    // services), so without a bus that would happen on every start.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        struct stat bus {};
        const QByteArray path = runtime + "/bus";
        if (::lstat(path.constData(), &bus) == 0 && S_ISSOCK(bus.st_mode) && bus.st_uid == ::getuid())
            return true;
    }
    // An address of a kind no bus library knows: connecting fails at once, and the
    // library never falls back to launching a bus. Only this process's environment
    // changes, before any thread of the toolkit reads it; the viewer starts no program
    // that could inherit it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    return false;
}

void KeepNoSettings()
{
    // Qt's file dialog keeps its state in the settings of "QtProject": it reads them when
    // it opens and writes them when it closes (the folders visited, the last folder, the
    // column widths), as ~/.config/QtProject.conf with a lock file beside it. The dialog
    // has no option against that, and it asks for those settings in the native format
    // explicitly, so a default format of our own (QSettings::setDefaultFormat with a
    // format that stores nothing) never reaches it. What Qt does let us choose is where
    // the files of that format live, for the user's and for the system's scope.
    //
    // "/dev/null" is a device, never a folder: "/dev/null/QtProject.conf" cannot exist,
    // so there is nothing to read, and a folder for it cannot be made, so a write fails
    // before anything is opened. Every other folder could hold or receive a file. The
    // dialog still opens in the current folder, as with no settings at all, and within
    // a run it remembers the last folder in memory only.
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, nowhere);
        QSettings::setPath(format, QSettings::SystemScope, nowhere);
    }
}

bool LoadCzechToolkitTexts(QCoreApplication& app)
{
    // qtbase_cs holds the texts of the widgets module: the file dialog, the message box.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void PrepareToolkit(QCoreApplication& app)
{
    KeepNoSettings();
    LoadCzechToolkitTexts(app);
}

}  // namespace quillmoor::toolkit
