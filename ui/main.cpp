// The viewer: one window, the toolkit's event loop, nothing read from the command line.
#include "ui/frm_main.h"

// Qt
#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    frmMain window;
    window.show();
    return app.exec();
}
