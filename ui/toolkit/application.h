// What the toolkit needs before and after the application object is made: the viewer
// keeps no state on disk, starts nothing beside itself, and its own texts (the file
// dialog's buttons and labels, its boxes) are Czech like the window, on every desktop.
#pragma once

class QCoreApplication;

namespace quillmoor::toolkit {

// Keeps the desktop out of the toolkit, before the application object exists: no
// desktop's platform theme is loaded (a GTK theme brings GTK's own file dialog, English
// and keeping its recent files and window sizes), dialogs are always the toolkit's own,
// and a session without a message bus gets none started for the viewer. Call once, first.
void PrepareProcess();

// Where the session has no message bus, marks the session bus as disabled for this
// process alone, so that neither the toolkit nor a library it loads launches one (a bus
// daemon that outlives the viewer, and a file under ~/.dbus naming it). A session with a
// bus is left as it is. Returns whether the session has a bus. PrepareProcess calls it.
bool KeepSessionBusFromLaunching();

// Routes the toolkit's settings to where no file can be: the program reads nothing but
// the chosen replay and writes nothing. Call before any dialog is made; safe to repeat.
void KeepNoSettings();

// Loads Qt's own Czech translation, whatever the system's language, since every text of
// the window is Czech. Returns whether it was found; without it the toolkit's texts stay
// as Qt writes them. The translation belongs to app.
bool LoadCzechToolkitTexts(QCoreApplication& app);

// Both of the above, as the viewer starts, once the application object exists.
void PrepareToolkit(QCoreApplication& app);

}  // namespace quillmoor::toolkit
