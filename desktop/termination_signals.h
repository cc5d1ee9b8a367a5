#pragma once
// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal delivered in the event loop, where it
// is safe to save and quit. The C signal handler only writes a byte to a pipe.

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject {
    Q_OBJECT

public:
    // Installs the handlers; throws std::runtime_error when the pipe cannot be made or
    // another instance is alive. The destructor restores the handlers found before.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    // In the event loop, after one or more of the signals arrived; signals that arrive
    // together raise it once.
    void terminationRequested();

private:
    void readPipe();

    QSocketNotifier* notifier = nullptr;
};
