// The ticker line: its rule tick by tick, and the line in the running program, which types
// the selected day's message, starts over on every date change and asks for no ticks while
// there is nothing to type.

#include "calendar/ticker.h"
#include "tests/gui/app/program_fixture.h"
#include "widgets/timer16.h"

#include <QAbstractEventDispatcher>
#include <QSignalSpy>
#include <QTest>

namespace {

// The program started on 5 November 2000 with the day messages given, its calendar showing
// them; no reminder box, since the messages are written once the start is over.
class TickerProgram {
public:
    explicit TickerProgram(const QByteArray& dates) {
        program.start();
        program.write("VCalend.INI", "[DATES]\r\n" + dates);
        Form1->CalCalendarChange(Form1);
    }
    void tick() const { Form1->timScrollTimer(Form1->timScroll); }
    QString line() const { return Form1->panString->caption(); }
    // The system timers the ticker's timer holds: none while it asks for no ticks.
    static qsizetype systemTimers() {
        return QAbstractEventDispatcher::instance()->registeredTimers(Form1->timScroll).size();
    }

private:
    ProgramFixture program;
};

} // namespace

class TickerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantry Calendar"));
    }
    void cycle_data();
    void cycle();
    void longMessageCompletesAtItsLengthAndClearsOneTickLater();
    void tickerTypesTheSelectedDaysMessage();
    void todayAlwaysRestartsTheTicker();
    void aSpeedChangeKeepsTheLineWhereItWas();
    void theTickerAsksForNoTicksWithoutAMessage();
};

void TickerTest::cycle_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("two characters, cycle of three ticks")
        << QStringLiteral("ab")
        << QStringList{QStringLiteral("a"), QStringLiteral("ab"), QString(),
                       QStringLiteral("a"), QStringLiteral("ab"), QString()};
    QTest::newRow("empty message stays empty") << QString() << QStringList{QString(), QString()};
    QTest::newRow("spaces are typed one per tick")
        << QStringLiteral(" x ")
        << QStringList{QStringLiteral(" "), QStringLiteral(" x"), QStringLiteral(" x "), QString()};
    QTest::newRow("case matters when comparing")
        << QStringLiteral("Aa")
        << QStringList{QStringLiteral("A"), QStringLiteral("Aa"), QString()};
}

void TickerTest::cycle() {
    QFETCH(QString, message);
    QFETCH(QStringList, captions);
    QString caption;
    for (const QString& expected : captions) {
        caption = nextTickerCaption(caption, message);
        QCOMPARE(caption, expected);
    }
}

void TickerTest::longMessageCompletesAtItsLengthAndClearsOneTickLater() {
    const QString message(255, QLatin1Char('m'));
    QString caption;
    for (int tick = 1; tick <= 255; ++tick) {
        caption = nextTickerCaption(caption, message);
        QCOMPARE(caption.size(), tick);
    }
    QCOMPARE(caption, message);
    QVERIFY(nextTickerCaption(caption, message).isEmpty());
}

void TickerTest::tickerTypesTheSelectedDaysMessage() {
    const TickerProgram ticker("1105=ab\r\n1106=xyz\r\n");
    QStringList captions;
    for (int tick = 0; tick < 4; ++tick) {
        ticker.tick();
        captions << ticker.line();
    }
    QCOMPARE(captions, (QStringList{QStringLiteral("a"), QStringLiteral("ab"), QString(),
                                    QStringLiteral("a")}));
    // Another date empties the line at once; its message starts at the next tick.
    Form1->CalCalendar->setDay(6);
    QVERIFY(ticker.line().isEmpty());
    ticker.tick();
    QCOMPARE(ticker.line(), QStringLiteral("x"));
}

void TickerTest::todayAlwaysRestartsTheTicker() {
    const TickerProgram ticker("1105=abc\r\n");
    ticker.tick();
    ticker.tick();
    QCOMPARE(ticker.line(), QStringLiteral("ab"));
    QTest::mouseClick(Form1->btnToday, Qt::LeftButton);
    QVERIFY(ticker.line().isEmpty());
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2000-November-05]"));
}

void TickerTest::aSpeedChangeKeepsTheLineWhereItWas() {
    const TickerProgram ticker("1105=abcdef\r\n");
    ticker.tick();
    ticker.tick();
    Form1->timScroll->setInterval(50);
    QCOMPARE(ticker.line(), QStringLiteral("ab"));
    // The handler was bound first, so this sees the caption the next tick left.
    QString afterNextTick;
    QObject::connect(Form1->timScroll, &Timer16::tick, Form1, [&afterNextTick, &ticker] {
        if (afterNextTick.isEmpty()) {
            afterNextTick = ticker.line();
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(!afterNextTick.isEmpty(), 2000);
    QCOMPARE(afterNextTick, QStringLiteral("abc"));
}

void TickerTest::theTickerAsksForNoTicksWithoutAMessage() {
    const TickerProgram ticker("1106=xy\r\n");
    // The 5th has no message: nothing to type, so nothing wakes the program for it.
    QCOMPARE(TickerProgram::systemTimers(), 0);
    Form1->CalCalendar->setDay(6);
    QCOMPARE(TickerProgram::systemTimers(), 1);
    QSignalSpy ticks(Form1->timScroll, &Timer16::tick);
    QVERIFY(ticks.wait(1000));
    QCOMPARE(ticker.line(), QStringLiteral("x"));

    Form1->CalCalendar->setDay(7);
    QVERIFY(ticker.line().isEmpty());
    QCOMPARE(TickerProgram::systemTimers(), 0);
    // A speed set meanwhile holds for the next message.
    Form1->timScroll->setInterval(30);
    QCOMPARE(TickerProgram::systemTimers(), 0);
    QStringList captions;
    QObject::connect(Form1->timScroll, &Timer16::tick, Form1,
                     [&captions, &ticker] { captions << ticker.line(); });
    Form1->CalCalendar->setDay(6);
    QTRY_VERIFY_WITH_TIMEOUT(captions.size() >= 3, 1000);
    QCOMPARE(captions.mid(0, 3),
             (QStringList{QStringLiteral("x"), QStringLiteral("xy"), QString()}));
    QCOMPARE(Form1->timScroll->interval(), quint16(30));
}

QTEST_MAIN(TickerTest)
#include "ticker_test.moc"
