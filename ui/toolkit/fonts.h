// The window's fonts. The layout was designed for the classic Windows fonts; where they
// are missing the free fonts of the same build stand in, chosen by Qt's substitution
// table so that a system that has the originals still uses them.
#pragma once

// Qt
#include <QFont>

namespace quillmoor::toolkit {

// Fills Qt's substitution table; safe to call more than once.
void InstallFontSubstitutes();

// The toolkit default of labels, buttons, frames and lists: 8 pt sans.
QFont DefaultFont();
// "MS Sans Serif" 12 pt regular, the map's coordinate labels.
QFont CoordinateFont();
// "Comic Sans MS" 12 pt bold, the event time.
QFont TimeFont();

}  // namespace quillmoor::toolkit
