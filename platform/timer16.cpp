#include "platform/timer16.h"

#include <QTimerEvent>

Timer16::Timer16(QObject* parent) : QObject(parent) {
    restart();
}

void Timer16::setInterval(quint16 milliseconds) {
    if (milliseconds == intervalMs) {
        return;
    }
    intervalMs = milliseconds;
    restart();
}

void Timer16::setEnabled(bool on) {
    if (on == enabled) {
        return;
    }
    enabled = on;
    restart();
}

void Timer16::restart() {
    if (timerId != 0) {
        killTimer(timerId);
        timerId = 0;
    }
    if (!enabled || intervalMs == 0) {
        return;
    }
    // QObject::startTimer reports a failure as 0, unlike QTimer, which would look active.
    // A precise timer keeps a one-second clock from showing a second twice and skipping
    // the next, which the slack of a coarse timer allows.
    timerId = startTimer(intervalMs, Qt::PreciseTimer);
    if (timerId == 0) {
        throw TimerUnavailable();
    }
}

void Timer16::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timerId) {
        emit tick();
    } else {
        QObject::timerEvent(event);
    }
}
