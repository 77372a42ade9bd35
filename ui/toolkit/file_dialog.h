// The modal file-open dialog: no filter, no title of the program's own, no initial name.
#pragma once

// Qt
#include <QString>

class QWidget;

namespace quillmoor::toolkit {

// The chosen file's path, or "" when the user cancelled.
QString ChooseFileToOpen(QWidget* parent);

}  // namespace quillmoor::toolkit
