/*
 * Checks that SIGTERM, SIGINT and SIGHUP reach the program as a Qt signal from the event loop, and
 * that the watcher puts the earlier handlers back when it is destroyed.
 */
#include "desktop/termination_signals.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

namespace {

struct ApplicationFixture : ::testing::Test {
    int argc = 1;
    char name[32] = "termination_signals_test";
    char* argv[2] = {name, nullptr};
    // Declared last because members are initialised in order and the application refers to argc
    // and argv.
    QCoreApplication application{argc, argv};
};

using TerminationSignalsTest = ApplicationFixture;

void (*currentHandler(int signal))(int) {
    struct sigaction action {};
    // With a null new action, sigaction only reports the present handler and changes nothing.
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

// Runs the event loop until the request arrives; the timer only ends a broken run.
int requestsAfterRaising(TerminationSignals& watcher, int signal) {
    int requests = 0;
    QEventLoop loop;
    QObject::connect(&watcher, &TerminationSignals::terminationRequested, &loop, [&] {
        ++requests;
        loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // The handler runs before raise returns, when the loop has not started yet, so the request has
    // to wait for exec.
    std::raise(signal);
    loop.exec();
    return requests;
}

TEST_F(TerminationSignalsTest, EachSignalRaisesTheRequestInTheEventLoop) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        TerminationSignals watcher;
        EXPECT_EQ(requestsAfterRaising(watcher, signal), 1);
    }
}

TEST_F(TerminationSignalsTest, TheHandlersFoundBeforeAreRestored) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ASSERT_EQ(currentHandler(signal), SIG_DFL);
    }
    {
        TerminationSignals watcher;
        EXPECT_NE(currentHandler(SIGTERM), SIG_DFL);
    }
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        EXPECT_EQ(currentHandler(signal), SIG_DFL);
    }
}

TEST_F(TerminationSignalsTest, OnlyOneWatcherAtATime) {
    TerminationSignals watcher;
    EXPECT_THROW(TerminationSignals second, std::runtime_error);
    // The refused second watcher must leave the first one's handler in place; with the default
    // action this signal would end the test process.
    EXPECT_EQ(requestsAfterRaising(watcher, SIGTERM), 1);
}

} // namespace
