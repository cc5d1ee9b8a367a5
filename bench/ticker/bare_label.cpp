// A window the calendar's size with one label rewritten every second: the yardstick for
// the idle CPU measure. With --typing MESSAGE it also types the message into a second,
// fixed-size label every 200 ms, one character a tick, and clears it once complete: the
// least a Qt window pays for the program's ticker.

#include <QApplication>
#include <QLabel>
#include <QTime>
#include <QTimer>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const bool typing = argc > 2 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--typing");
    const QString message = typing ? QString::fromLocal8Bit(argv[2]) : QString();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vantry Calendar"));
    window.resize(474, 295);
    auto* label = new QLabel(&window);
    label->setGeometry(176, 8, 137, 17);
    const auto showTime = [label] {
        label->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    };
    // The first text loads the fonts, as the program's clock does before its window shows.
    showTime();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, label, showTime);
    timer.start(1000);

    auto* line = new QLabel(&window);
    line->setGeometry(40, 32, 419, 17);
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, line, [line, &message] {
        const QString shown = line->text();
        line->setText(shown.size() >= message.size() ? QString() : message.left(shown.size() + 1));
    });
    if (typing) {
        typist.start(200);
    }
    window.show();
    return QApplication::exec();
}
