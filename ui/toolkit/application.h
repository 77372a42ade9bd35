// What the toolkit needs before and after the application object is made: the viewer
// keeps no state on disk, starts nothing beside itself, and its own texts (the file
// dialog's buttons and labels, its boxes) are Czech like the window, on every desktop.
#pragma once

class QCoreApplication;

namespace quillmoor::toolkit {

// Keeps the desktop out of the toolkit, before the application object exists: no
// desktop's platform theme is loaded (a GTK theme brings GTK's own file dialog, English
// and keeping its recent files and window sizes), dialogs are always the toolkit's own,
// and a session without a message bus gets none started for the viewer; fontconfig's
// configuration starts loading beside the toolkit's start (StartReadingFontConfiguration).
// Call once, first.
void PrepareProcess();

// Where the session has no message bus, marks the session bus as disabled for this
// process alone, so that neither the toolkit nor a library it loads launches one (a bus
// daemon that outlives the viewer, and a file under ~/.dbus naming it). A session with a
// bus is left as it is. Returns whether the session has a bus. PrepareProcess calls it.
bool KeepSessionBusFromLaunching();

// Loads fontconfig's configuration and its caches of the installed fonts (FcInit) on a
// thread of its own while the application object is made; the toolkit would otherwise do
// it on its event thread when the window measures its first text, about a quarter of the
// viewer's start-up work. It changes nothing the toolkit finds: fontconfig keeps one
// configuration, loaded once, whichever thread asks first. Not where the toolkit changes
// the environment as it starts (a launcher's start-up id or activation token): returns
// whether the thread was started. The environment must not change while it runs.
bool StartReadingFontConfiguration();

// Waits until the thread of StartReadingFontConfiguration, if any, has done.
void FinishReadingFontConfiguration();

// Routes the toolkit's settings to where no file can be: the program reads nothing but
// the chosen replay and writes nothing. Call before any dialog is made; safe to repeat.
void KeepNoSettings();

// Loads Qt's own Czech translation, whatever the system's language, since every text of
// the window is Czech. Returns whether it was found; without it the toolkit's texts stay
// as Qt writes them. The translation belongs to app.
bool LoadCzechToolkitTexts(QCoreApplication& app);

// Both of the above, as the viewer starts, once the application object exists, after
// FinishReadingFontConfiguration.
void PrepareToolkit(QCoreApplication& app);

}  // namespace quillmoor::toolkit
