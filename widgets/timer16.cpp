#include "widgets/timer16.h"

#include <QTimerEvent>

qint64 delayToNextTick(qint64 elapsed, quint16 interval) {
    if (elapsed < 0) {
        return -elapsed;
    }
    return interval - elapsed % interval;
}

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

void Timer16::pause() {
    if (paused) {
        return;
    }
    paused = true;
    stopSystemTimer();
}

void Timer16::resume() {
    if (!paused) {
        return;
    }
    paused = false;
    if (!wantsTicks()) {
        return;
    }
    // Back onto the old phase with one single shot, then at the interval again.
    startSystemTimer(static_cast<int>(delayToNextTick(phase.elapsed(), intervalMs)));
    realigning = true;
}

void Timer16::restart() {
    stopSystemTimer();
    phase.start();
    if (!wantsTicks() || paused) {
        return;
    }
    startSystemTimer(intervalMs);
}

void Timer16::stopSystemTimer() {
    if (timerId != 0) {
        killTimer(timerId);
        timerId = 0;
    }
    realigning = false;
}

void Timer16::startSystemTimer(int milliseconds) {
    // QObject::startTimer reports a failure as 0, unlike QTimer, which would look active.
    // A precise timer keeps a one-second clock from showing a second twice and skipping
    // the next, which the slack of a coarse timer allows.
    timerId = startTimer(milliseconds, Qt::PreciseTimer);
    if (timerId == 0) {
        throw TimerUnavailable();
    }
}

void Timer16::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timerId) {
        QObject::timerEvent(event);
        return;
    }
    if (realigning) {
        // This tick is on the phase: the regular ticks go on from here.
        stopSystemTimer();
        startSystemTimer(intervalMs);
    }
    emit tick();
}
