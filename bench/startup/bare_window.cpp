// The least a Qt program does to show a window like the calendar's: the yardstick for the
// start-up measure.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vantry Calendar"));
    window.resize(474, 295);
    window.show();
    return QApplication::exec();
}
