// What the toolkit needs before the window is made: it keeps no state on disk, and its
// own texts (the file dialog's buttons and labels, its boxes) are Czech like the window.
#pragma once

class QCoreApplication;

namespace quillmoor::toolkit {

// Routes the toolkit's settings to where no file can be: the program reads nothing but
// the chosen replay and writes nothing. Call before any dialog is made; safe to repeat.
void KeepNoSettings();

// Loads Qt's own Czech translation, whatever the system's language, since every text of
// the window is Czech. Returns whether it was found; without it the toolkit's texts stay
// as Qt writes them. The translation belongs to app.
bool LoadCzechToolkitTexts(QCoreApplication& app);

// Both of the above, as the viewer starts.
void PrepareToolkit(QCoreApplication& app);

}  // namespace quillmoor::toolkit
