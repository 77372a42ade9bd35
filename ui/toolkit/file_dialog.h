// The modal file-open dialog: no filter, no title of the program's own, no initial name.
// It is always the toolkit's own dialog (never a desktop's), and it tells files apart by
// their names and metadata alone: the one file whose content the viewer reads is the
// replay the user picks. It is Czech whatever the user's locale, as the window is: its
// texts (Qt's Czech translation), its file types, and the sizes and dates of its folder
// view, which Qt's folder model would write in the system's locale; and its columns are
// as wide as what they show, the dialog as wide as its columns need.
#pragma once

// Qt
#include <QFileIconProvider>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QString>

class QWidget;

namespace quillmoor::toolkit {

// The chosen file's path, or "" when the user cancelled.
QString ChooseFileToOpen(QWidget* parent);

// The dialog's icons and type texts, from a file's name (its extension) and its metadata
// (folder, link, device), never from its content. The toolkit's own provider guesses the
// type of a file without a known extension from its first bytes, reading every such file
// of a folder the user merely looks into. The type texts of every kind, folders and
// devices too, are the MIME database's, in the default locale.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;  // the icons by type stay the toolkit's own
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// The folder view's texts in Czech: a file's size and its time of change as a Czech
// system writes them (Qt's folder model asks the system's locale for both); the names,
// types and everything else as the folder model gives them. Stands between the dialog and
// its folder model (QFileDialog::setProxyModel).
class CzechFolderTexts : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QLocale m_czech{QLocale::Czech, QLocale::CzechRepublic};
};

}  // namespace quillmoor::toolkit
