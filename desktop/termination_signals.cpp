/*
 * Carries a termination signal out of the C handler, where hardly any call is allowed, into the Qt
 * event loop through a pipe. The constructor makes the pipe, attaches a notifier and only then
 * installs the handlers; a signal writes a byte, the notifier wakes readPipe(), and that empties
 * the pipe and emits terminationRequested(). The pipe ends and the former handlers are file-wide
 * because a C handler is given no object, so one instance at a time can use them.
 */
#include "desktop/termination_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// Stays -1 while no instance is alive; the constructor tests it for that.
int pipeRead = -1;
int pipeWrite = -1;
std::array<struct sigaction, kSignals.size()> previousActions{};

extern "C" void onTerminationSignal(int) {
    // write() may change errno, which the interrupted code may be about to read.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds an unread request, so a failed write loses nothing.
    const ssize_t written = ::write(pipeWrite, &byte, 1);
    static_cast<void>(written);
    errno = savedErrno;
}

void makePipe() {
    int fds[2];
    if (::pipe(fds) != 0) {
        throw std::runtime_error("Cannot create the signal pipe");
    }
    // Non-blocking matters at both ends: the handler must not hang on a full pipe, and the loop in
    // readPipe() ends only when an empty pipe makes read() fail.
    for (const int fd : fds) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    pipeRead = fds[0];
    pipeWrite = fds[1];
}

void closePipe() {
    ::close(pipeRead);
    ::close(pipeWrite);
    pipeRead = -1;
    pipeWrite = -1;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (pipeRead != -1) {
        throw std::runtime_error("Termination signals are already being watched");
    }
    makePipe();
    notifier = new QSocketNotifier(pipeRead, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &action, &previousActions[i]);
    }
}

TerminationSignals::~TerminationSignals() {
    // The handlers go back before the pipe closes, or a late signal would write to a closed
    // descriptor.
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], &previousActions[i], nullptr);
    }
    delete notifier;
    closePipe();
}

void TerminationSignals::readPipe() {
    std::array<char, 16> bytes{};
    bool received = false;
    while (::read(pipeRead, bytes.data(), bytes.size()) > 0) {
        received = true;
    }
    if (received) {
        emit terminationRequested();
    }
}
