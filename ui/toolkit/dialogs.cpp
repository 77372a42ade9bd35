// The real dialogs behind a window's replaceable ones (see dialogs.h).
#include "ui/toolkit/dialogs.h"

// own
#include "ui/toolkit/file_dialog.h"
#include "ui/toolkit/message_box.h"

namespace quillmoor::toolkit {

Dialogs RealDialogs(QWidget* parent)
{
    Dialogs d;
    d.message = [parent](const QString& text) { MsgBox(parent, text); };
    d.openFile = [parent] { return ChooseFileToOpen(parent); };
    return d;
}

}  // namespace quillmoor::toolkit
