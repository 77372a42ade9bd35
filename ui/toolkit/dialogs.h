// The two modal dialogs a window uses, as replaceable functions: by default the real
// message box and file-open dialog; tests put functions of their own in their place to
// read the texts and choose the file without a person. Each window has its own set.
#pragma once

// Qt
#include <QString>

// std
#include <functional>

class QWidget;

namespace quillmoor::toolkit {

struct Dialogs {
    // Shows a message and returns once it has been closed.
    std::function<void(const QString& text)> message;
    // Asks for a file to open; "" when cancelled.
    std::function<QString()> openFile;
};

// The real, modal dialogs with parent as their owner window.
Dialogs RealDialogs(QWidget* parent);

}  // namespace quillmoor::toolkit
