// An empty Qt window of the viewer's size with a caption of its own, nothing else.
// QtWidgets
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("Empty Qt window");
    window.resize(442, 420);
    window.show();
    return app.exec();
}
