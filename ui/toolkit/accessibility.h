// What the keyboard and a screen reader need beyond the captions: a push button that Enter
// presses as Space does (a main window has no default button to take Enter), and the
// accessible name and description of a control set in one call.
#pragma once

// Qt
#include <QString>

class QAbstractButton;
class QWidget;

namespace quillmoor::toolkit {

// Enter and Return on the focused button click it, as Space does.
void PressOnEnter(QAbstractButton* button);

// The name a screen reader reads for the control, and what it does.
void SetAccessibleTexts(QWidget* widget, const char* name, const char* description);

}  // namespace quillmoor::toolkit
