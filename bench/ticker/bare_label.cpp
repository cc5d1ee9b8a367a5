// A window the calendar's size with one label rewritten every second: the yardstick for
// the idle CPU measure.

#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QLabel label;
    label.setWindowTitle(QStringLiteral("Vantry Calendar"));
    label.resize(474, 295);
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &label, [&label] {
        label.setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    });
    timer.start(1000);
    label.show();
    return QApplication::exec();
}
