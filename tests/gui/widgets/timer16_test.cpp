// The 16-bit timer: its defaults, when it ticks and when it does not, and its failure.

#include "widgets/timer16.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <string>
#include <thread>

// The tests share no state: each builds its own timer. Ticks are delivered by the event loop, so a
// test has to wait on a spy or with qWait; a busy loop lets none through.
class Timer16Test : public QObject {
    Q_OBJECT

private slots:
    void startsEnabledWithOneSecond() {
        Timer16 timer;
        QCOMPARE(timer.interval(), quint16(1000));
        QVERIFY(timer.isEnabled());
    }

    void theIntervalIsSixteenBits() {
        Timer16 timer;
        timer.setInterval(65535);
        QCOMPARE(timer.interval(), quint16(65535));
        const QMetaObject* meta = timer.metaObject();
        const QMetaProperty interval = meta->property(meta->indexOfProperty("interval"));
        // The type is read from the meta-object because the getter's value alone would not show a
        // property declared with a wider type.
        QCOMPARE(interval.metaType(), QMetaType::fromType<quint16>());
    }

    void ticksWhileEnabled() {
        Timer16 timer;
        timer.setInterval(5);
        QSignalSpy ticks(&timer, &Timer16::tick);
        // wait() runs the event loop and returns at the first new tick, so the second wait below
        // needs a tick after the interval change.
        QVERIFY(ticks.wait());
        // A new interval restarts the count but the timer keeps running.
        timer.setInterval(6);
        QVERIFY(ticks.wait());
    }

    // Either condition alone is enough for silence: a zero interval while enabled, or a usable
    // interval while disabled.
    void neverTicksWithIntervalZeroOrDisabled_data() {
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("interval 0") << 0 << true;
        QTest::newRow("disabled") << 5 << false;
    }
    void neverTicksWithIntervalZeroOrDisabled() {
        QFETCH(int, interval);
        QFETCH(bool, enabled);
        Timer16 silent;
        silent.setInterval(quint16(interval));
        silent.setEnabled(enabled);
        QSignalSpy silentTicks(&silent, &Timer16::tick);
        // A second timer shows that the event loop ran long enough for several ticks.
        Timer16 reference;
        reference.setInterval(2);
        QSignalSpy referenceTicks(&reference, &Timer16::tick);
        // Five ticks at 2 ms take about 10 ms, time for the disabled 5 ms timer to have ticked
        // twice if it were running.
        QTRY_VERIFY(referenceTicks.count() >= 5);
        QCOMPARE(silentTicks.count(), 0);

        // Lifting both conditions must start the ticks, which also proves that the spy was
        // listening during the silence.
        silent.setInterval(3);
        silent.setEnabled(true);
        QVERIFY(silentTicks.wait());
    }

    // The delay is the interval less the remainder of elapsed by interval: 1150 leaves 150, so 50
    // remain; 70000 leaves 4465 of 65535, so 61070 remain. Exactly on a tick the answer is a whole
    // interval, not 0.
    void theNextTickFallsOnThePhase_data() {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<int>("interval");
        QTest::addColumn<qint64>("delay");
        QTest::newRow("just started") << qint64(0) << 200 << qint64(200);
        QTest::newRow("one ms in") << qint64(1) << 200 << qint64(199);
        QTest::newRow("just before a tick") << qint64(199) << 200 << qint64(1);
        QTest::newRow("on a tick") << qint64(400) << 200 << qint64(200);
        QTest::newRow("several intervals in") << qint64(1150) << 200 << qint64(50);
        QTest::newRow("the longest interval") << qint64(70000) << 65535 << qint64(61070);
    }
    void theNextTickFallsOnThePhase() {
        QFETCH(qint64, elapsed);
        QFETCH(int, interval);
        QFETCH(qint64, delay);
        QCOMPARE(delayToNextTick(elapsed, quint16(interval)), delay);
    }

    void aPausedTimerAsksForNoTicksAndResumesOnItsPhase() {
        Timer16 timer;
        QElapsedTimer clock;
        timer.setInterval(150);
        clock.start();
        QSignalSpy ticks(&timer, &Timer16::tick);
        timer.pause();
        QVERIFY(timer.isPaused());
        // A paused timer is not merely muted: it has no timer registered with the event
        // dispatcher, so it causes no wakeups.
        QVERIFY(QAbstractEventDispatcher::instance()->registeredTimers(&timer).isEmpty());
        // Changing the interval while paused starts a new count but no ticks.
        timer.setInterval(200);
        // Restarted together with the timer's own count, this clock shows the phase directly:
        // ticks are due at 200, 400 and 600 ms.
        clock.start();
        QTest::qWait(500);
        // The ticks due at 200 and 400 ms are dropped, and the count of 2 at the end shows they
        // are not made up for later.
        QCOMPARE(ticks.count(), 0);
        QVERIFY(QAbstractEventDispatcher::instance()->registeredTimers(&timer).isEmpty());

        // Resumed about 100 ms before its next regular tick (at 600 ms), it ticks then, not
        // a whole interval after the resume.
        while (clock.elapsed() < 500) {
        }
        timer.resume();
        QVERIFY(!timer.isPaused());
        QVERIFY(ticks.wait(1000));
        const qint64 first = clock.elapsed();
        // A timer that began a whole interval at the resume would tick at about 700 ms, outside
        // this range; the 595 allows for a slightly early timer.
        QVERIFY2(first >= 595 && first < 690, qPrintable(QString::number(first)));
        // and goes on at its interval.
        QVERIFY(ticks.wait(1000));
        QVERIFY2(clock.elapsed() - first >= 190, qPrintable(QString::number(clock.elapsed())));
        // Resuming a timer that already runs must add no tick.
        timer.resume();
        QCOMPARE(ticks.count(), 2);
    }

    // Resuming must not register a timer while the interval is 0, yet it must end the pause, so
    // that a later interval starts the ticks by itself.
    void aPausedTimerThatMayNotTickStaysSilentWhenResumed() {
        Timer16 timer;
        timer.setInterval(0);
        timer.pause();
        timer.resume();
        QVERIFY(QAbstractEventDispatcher::instance()->registeredTimers(&timer).isEmpty());
        timer.setInterval(5);
        QSignalSpy ticks(&timer, &Timer16::tick);
        QVERIFY(ticks.wait());
    }

    void failsWithoutAnEventLoopToRunIn() {
        // A thread not started by Qt has no event loop, so no timer can run there.
        std::optional<std::string> error;
        // Qt prints this warning when the timer is refused. Announcing it keeps it out of the log,
        // and the test fails if it does not come.
        QTest::ignoreMessage(QtWarningMsg,
                             "QObject::startTimer: Timers can only be used with threads started "
                             "with QThread");
        // The exception is caught inside the thread, since one that escaped would end the program.
        // The join makes it sound to read the error afterwards.
        std::thread([&error] {
            try {
                Timer16 timer;
            } catch (const TimerUnavailable& e) {
                error = e.what();
            }
        }).join();
        QVERIFY(error.has_value());
        QCOMPARE(QString::fromStdString(*error), QStringLiteral("Not enough timers available"));
    }
};

QTEST_MAIN(Timer16Test)
#include "timer16_test.moc"
