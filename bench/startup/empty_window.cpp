// An empty Qt window of the viewer's size with a caption of its own, nothing else but the
// viewer's guard against launching a message bus where the session has none: without it
// the toolkit would wait for dbus-launch (and leave a bus daemon behind), which the viewer
// never does, and the comparison would flatter the viewer.
// own
#include "ui/toolkit/application.h"

// QtWidgets
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    quillmoor::toolkit::KeepSessionBusFromLaunching();
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Empty Qt window");
    window.resize(442, 420);
    window.show();
    return app.exec();
}
