#pragma once
// A timer with a 16-bit interval in milliseconds. It ticks while it is enabled and its
// interval is not 0; changing the interval or enabling it starts the count anew. Ticks are
// delivered by whichever event loop runs in the timer's thread, modal ones included.
//
// A timer with nothing to do can be paused: it then asks the system for no wake-ups at
// all, yet keeps its phase, so that after resume() the next tick comes when it would have
// come had the timer never paused.

#include <QElapsedTimer>
#include <QObject>

#include <stdexcept>

// The system could not give the timer what it needs to run.
class TimerUnavailable : public std::runtime_error {
public:
    TimerUnavailable() : std::runtime_error("Not enough timers available") {}
};

// How long after `elapsed` milliseconds since a timer's count began its next regular tick
// comes: the ticks fall at every whole multiple of the interval (which must not be 0).
qint64 delayToNextTick(qint64 elapsed, quint16 interval);

class Timer16 : public QObject {
    Q_OBJECT
    Q_PROPERTY(quint16 interval READ interval WRITE setInterval)
    Q_PROPERTY(bool enabled READ isEnabled WRITE setEnabled)

public:
    // Starts at once with an interval of 1000 ms. Throws TimerUnavailable when the timer
    // cannot run, which on Qt happens only in a thread that has no event loop of its own.
    explicit Timer16(QObject* parent = nullptr);

    quint16 interval() const { return intervalMs; }
    // Setting the interval the timer already has changes nothing; 0 stops the ticks.
    void setInterval(quint16 milliseconds);

    bool isEnabled() const { return enabled; }
    void setEnabled(bool on);

    // Stops asking for ticks until resume(); the interval, the enabled state and the
    // phase of the ticks are kept. Both are no-ops when already in that state.
    void pause();
    void resume();
    bool isPaused() const { return paused; }

signals:
    void tick();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void restart();
    void stopSystemTimer();
    void startSystemTimer(int milliseconds);
    bool wantsTicks() const { return enabled && intervalMs != 0; }

    quint16 intervalMs = 1000;
    bool enabled = true;
    bool paused = false;
    int timerId = 0;
    // True while the system timer is the one-shot that leads back onto the phase.
    bool realigning = false;
    // When the current count began: the regular ticks fall at whole intervals after it.
    QElapsedTimer phase;
};
