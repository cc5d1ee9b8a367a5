#pragma once
// A timer with a 16-bit interval in milliseconds. It ticks while it is enabled and its
// interval is not 0; changing the interval or enabling it starts the count anew. Ticks are
// delivered by whichever event loop runs in the timer's thread, modal ones included.

#include <QObject>

#include <stdexcept>

// The system could not give the timer what it needs to run.
class TimerUnavailable : public std::runtime_error {
public:
    TimerUnavailable() : std::runtime_error("Not enough timers available") {}
};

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

signals:
    void tick();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void restart();

    quint16 intervalMs = 1000;
    bool enabled = true;
    int timerId = 0;
};
