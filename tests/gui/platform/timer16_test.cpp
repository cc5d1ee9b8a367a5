// The 16-bit timer: its defaults, when it ticks and when it does not, and its failure.

#include "platform/timer16.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

#include <optional>
#include <string>
#include <thread>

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
        // Comparing values cannot show the declared width, so the property's type is read from the
        // meta-object.
        const QMetaObject* meta = timer.metaObject();
        const QMetaProperty interval = meta->property(meta->indexOfProperty("interval"));
        QCOMPARE(interval.metaType(), QMetaType::fromType<quint16>());
    }

    void ticksWhileEnabled() {
        Timer16 timer;
        timer.setInterval(5);
        QSignalSpy ticks(&timer, &Timer16::tick);
        QVERIFY(ticks.wait());
        // A new interval restarts the count but the timer keeps running.
        timer.setInterval(6);
        QVERIFY(ticks.wait());
    }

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
        // Five ticks at 2 ms take about 10 ms, in which an enabled timer of 5 ms would have ticked
        // too. Only then does a count of 0 mean silence.
        QTRY_VERIFY(referenceTicks.count() >= 5);
        QCOMPARE(silentTicks.count(), 0);

        // The same timer must tick once both settings allow it, which shows that they alone kept
        // it silent.
        silent.setInterval(3);
        silent.setEnabled(true);
        QVERIFY(silentTicks.wait());
    }

    void failsWithoutAnEventLoopToRunIn() {
        // A thread not started by Qt has no event loop, so no timer can run there.
        std::optional<std::string> error;
        // Qt prints this warning when the timer cannot start. Announcing it keeps it out of the
        // log and makes the test fail if it does not come.
        QTest::ignoreMessage(QtWarningMsg,
                             "QObject::startTimer: Timers can only be used with threads started "
                             "with QThread");
        // The exception is caught inside the thread, since one that leaves a std::thread ends the
        // program. Only its text is carried out, and join() completes before `error` is read.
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
