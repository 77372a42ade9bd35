// The file-open dialog on Qt (see file_dialog.h).
#include "ui/toolkit/file_dialog.h"

// Qt
#include <QFileDialog>
#include <QLocale>
#include <QScopeGuard>
#include <QMimeDatabase>
#include <QMimeType>

namespace quillmoor::toolkit {

namespace {

// The type a file's name gives it; a name without a known extension gives the generic
// type of data.
QMimeType TypeByName(const QFileInfo& info)
{
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

}  // namespace

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    if (info.isDir())
        return icon(info.isRoot() ? Drive : Folder);
    if (!info.isFile())
        return icon(File);
    const QMimeType mime = TypeByName(info);
    QIcon themed = QIcon::fromTheme(mime.iconName());
    if (themed.isNull())
        themed = QIcon::fromTheme(mime.genericIconName());
    return themed.isNull() ? icon(File) : themed;
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    // Folders, drives and links: the toolkit names them from metadata alone.
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType mime = TypeByName(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

QString ChooseFileToOpen(QWidget* parent)
{
    // The dialog speaks Czech (Qt's translation) whatever the user's locale is, and so do
    // its sizes, dates and file types, which Qt's folder model and the type names write
    // in the default locale: Czech while the dialog is open, the user's again after it.
    // The window's own date (lblCas) follows the system's locale and is not touched.
    const QLocale userDefault;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    const auto restore = qScopeGuard([&userDefault] { QLocale::setDefault(userDefault); });
    // The provider outlives the dialog, whose folder model asks it until the end.
    NameOnlyIconProvider icons;
    QFileDialog dialog(parent);
    dialog.setIconProvider(&icons);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The toolkit's own dialog on every desktop, whatever the platform theme offers.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

}  // namespace quillmoor::toolkit
