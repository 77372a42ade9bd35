// The file-open dialog on Qt (see file_dialog.h).
#include "ui/toolkit/file_dialog.h"

// Qt
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QScopeGuard>
#include <QMimeDatabase>
#include <QMimeType>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

// std
#include <algorithm>
#include <utility>

namespace quillmoor::toolkit {

namespace {

// The type a file's name gives it; a name without a known extension gives the generic
// type of data.
QMimeType TypeByName(const QFileInfo& info)
{
    return QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
}

// The Czech word of a kind of file that is no document: a folder, a device, a pipe, a
// socket, a link, a mount point. The MIME database gave them in Czech up to
// shared-mime-info 2.2 (Debian 12); 2.4 (Debian 13) renamed them and has them in English
// only, so they are the dialog's own, in 2.2's words. Empty for any other type.
QString InodeKind(const QString& mimeName)
{
    static const std::pair<const char*, const char*> kKinds[] = {
        {"inode/directory", "složka"},          {"inode/mount-point", "přípojné místo"},
        {"inode/symlink", "symbolický odkaz"},  {"inode/blockdevice", "blokové zařízení"},
        {"inode/chardevice", "znakové zařízení"}, {"inode/fifo", "roura"},
        {"inode/socket", "socket"},
    };
    for (const auto& [name, kind] : kKinds) {
        if (mimeName == QLatin1String(name))
            return QString::fromUtf8(kind);
    }
    return QString();
}

// The columns of the folder view's details as wide as their headers and the texts they
// show, and the dialog as wide as they need, within its screen. The size, type and time
// are shown whole; the name takes what room is left, down to its width at the start
// (long names are shortened in the middle, as the toolkit does). The toolkit's own widths
// are made for English samples ("128.88 GB", "mp3Folder"): too narrow for "prostý
// textový dokument". Only ever widens, so a column the user has widened stays so.
void FitFolderColumns(QFileDialog* dialog)
{
    // The details view; the list view (the other mode) has no columns.
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view || !view->model() || !view->isVisible())
        return;
    QHeaderView* header = view->header();
    // The tree view's own measure of a column's texts (public through its base), and no
    // less than the column has now; the last column stretches over what is left, so only
    // its texts count.
    const QAbstractItemView* items = view;
    const int last = header->count() - 1;
    const auto needed = [items, header, last](int column) {
        const int texts = std::max(items->sizeHintForColumn(column), header->sectionSizeHint(column));
        return column == last && header->stretchLastSection() ? texts : std::max(texts, header->sectionSize(column));
    };
    int others = 0;
    for (int column = 1; column <= last; ++column) {
        if (header->isSectionHidden(column))
            continue;
        const int width = needed(column);
        if (column < last || !header->stretchLastSection())
            header->resizeSection(column, width);
        others += width;
    }
    QScreen* screen = dialog->screen();
    const int screenWidth = screen ? screen->availableGeometry().width() : dialog->width();
    // What the dialog could give the view at most: the screen's width less what the
    // dialog has beside the view, its window frame included.
    const int besides = dialog->frameGeometry().width() - view->viewport()->width();
    const int room = std::max(0, screenWidth - besides);
    const int name = std::max(header->sectionSize(0), std::min(needed(0), room - others));
    header->resizeSection(0, name);
    const int missing = std::min(name + others, room) - view->viewport()->width();
    if (missing <= 0)
        return;
    dialog->resize(dialog->width() + missing, dialog->height());
    // Grown to the right: back onto the screen where it now reaches past its edge.
    if (screen) {
        const QRect frame = dialog->frameGeometry();
        const QRect available = screen->availableGeometry();
        const int past = frame.right() - available.right();
        if (past > 0)
            dialog->move(std::max(available.left(), frame.left() - past), frame.top());
    }
}

}  // namespace

QVariant CzechFolderTexts::data(const QModelIndex& index, int role) const
{
    const auto* folder = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (folder && role == Qt::DisplayRole && index.isValid()) {
        const QModelIndex source = mapToSource(index);
        // The folder model's columns: name, size, type, time of change.
        if (index.column() == 1 && !folder->isDir(source))
            return m_czech.formattedDataSize(folder->size(source));
        if (index.column() == 3)
            return m_czech.toString(folder->lastModified(source), QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(index, role);
}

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
    // Every kind in Czech: a document's in the MIME database's words, which are Czech while
    // the dialog is open, a folder's, a device's or a link's in the dialog's own (InodeKind).
    // The toolkit's own words for folders, drives and links ("Folder", "Drive") are not in
    // its Czech translation. A folder, a device or a pipe is told by its metadata, a
    // drive by its place, a link that leads nowhere as a link.
    QMimeType mime;
    if (info.isRoot())
        mime = QMimeDatabase().mimeTypeForName(QStringLiteral("inode/mount-point"));
    else if (info.isSymLink() && !info.exists())
        mime = QMimeDatabase().mimeTypeForName(QStringLiteral("inode/symlink"));
    else
        mime = TypeByName(info);
    if (!mime.isValid())
        return QFileIconProvider::type(info);
    if (const QString kind = InodeKind(mime.name()); !kind.isEmpty())
        return kind;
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
    // The dialog owns the texts between its view and its folder model.
    dialog.setProxyModel(new CzechFolderTexts(&dialog));
    // The columns are fitted whenever the folder model has read something new (a folder,
    // its files, their sizes and types), once for everything that came in one turn of the
    // event loop.
    auto* refit = new QTimer(&dialog);
    refit->setSingleShot(true);
    refit->setInterval(0);
    QObject::connect(refit, &QTimer::timeout, &dialog, [&dialog] { FitFolderColumns(&dialog); });
    if (auto* folders = dialog.findChild<QFileSystemModel*>()) {
        const auto later = [refit] { refit->start(); };
        QObject::connect(folders, &QFileSystemModel::directoryLoaded, refit, later);
        QObject::connect(folders, &QAbstractItemModel::rowsInserted, refit, later);
        QObject::connect(folders, &QAbstractItemModel::dataChanged, refit, later);
    }
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The toolkit's own dialog on every desktop, whatever the platform theme offers.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

}  // namespace quillmoor::toolkit
