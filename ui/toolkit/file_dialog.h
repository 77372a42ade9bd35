// The modal file-open dialog: no filter, no title of the program's own, no initial name.
// It is always the toolkit's own dialog (never a desktop's), and it tells files apart by
// their names and metadata alone: the one file whose content the viewer reads is the
// replay the user picks.
#pragma once

// Qt
#include <QFileIconProvider>
#include <QString>

class QWidget;

namespace quillmoor::toolkit {

// The chosen file's path, or "" when the user cancelled.
QString ChooseFileToOpen(QWidget* parent);

// The dialog's icons and type texts, from a file's name (its extension) and its metadata
// (folder, link, device), never from its content. The toolkit's own provider guesses the
// type of a file without a known extension from its first bytes, reading every such file
// of a folder the user merely looks into.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;  // the icons by type stay the toolkit's own
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

}  // namespace quillmoor::toolkit
