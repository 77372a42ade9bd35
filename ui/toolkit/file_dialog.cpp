// The file-open dialog on Qt (see file_dialog.h).
#include "ui/toolkit/file_dialog.h"

// Qt
#include <QFileDialog>

namespace quillmoor::toolkit {

QString ChooseFileToOpen(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent);
}

}  // namespace quillmoor::toolkit
