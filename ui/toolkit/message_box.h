// The modal message box of the window: a text, one OK button, no icon, and the
// application's title, since the program passes no title of its own.
#pragma once

// Qt
#include <QString>

class QWidget;

namespace quillmoor::toolkit {

inline constexpr const char* kApplicationTitle = "Quillmoor Replay";

// Shows the box and returns once the user has closed it. Line breaks (CR LF or LF) in
// the text start new lines; the text is never read as markup.
void MsgBox(QWidget* parent, const QString& text);

}  // namespace quillmoor::toolkit
