// The viewer: one window, the toolkit's event loop, nothing read from the command line.
#include "ui/frm_main.h"
#include "ui/toolkit/application.h"

// Qt
#include <QApplication>

int main(int argc, char* argv[])
{
    quillmoor::toolkit::PrepareProcess();
    QApplication app(argc, argv);
    quillmoor::toolkit::PrepareToolkit(app);
    frmMain window;
    window.show();
    return app.exec();
}
