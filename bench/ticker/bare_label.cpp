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
    const auto showTime = [&label] {
        label.setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    };
    // The first text loads the fonts, as the program's clock does before its window shows.
    showTime();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &label, showTime);
    timer.start(1000);
    label.show();
    return QApplication::exec();
}
