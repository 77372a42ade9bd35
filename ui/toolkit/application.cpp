// The toolkit's settings and texts (see application.h).
#include "ui/toolkit/application.h"

// Qt
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace quillmoor::toolkit {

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
