// What Qt's own widgets pay for a window like the calendar's: a QCalendarWidget, a clock
// label updated every second and a ticker label, at the main window's size and title. The
// yardstick for the program's resident memory.

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QTime>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vantry Calendar"));
    window.resize(474, 295);
    auto* clock = new QLabel(&window);
    clock->setGeometry(176, 8, 137, 17);
    auto* ticker = new QLabel(&window);
    ticker->setGeometry(40, 32, 419, 17);
    auto* calendar = new QCalendarWidget(&window);
    calendar->setGeometry(105, 57, 223, 190);
    const auto showTime = [clock] {
        clock->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    };
    showTime();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, clock, showTime);
    timer.start(1000);
    window.show();
    return QApplication::exec();
}
