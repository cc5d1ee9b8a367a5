// The ticker line's rule, tick by tick.

#include "calendar/ticker.h"

#include <QTest>

// The rule keeps no state of its own: the next caption follows from the present caption and the
// message alone.
class TickerRuleTest : public QObject {
    Q_OBJECT
private slots:
    void cycle_data();
    void cycle();
    void longMessageCompletesAtItsLengthAndClearsOneTickLater();
};

// A message of n characters takes n + 1 ticks, the last one clearing the line. "ab" gives "a",
// "ab", empty, and then "a" again.
void TickerRuleTest::cycle_data() {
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

void TickerRuleTest::cycle() {
    QFETCH(QString, message);
    QFETCH(QStringList, captions);
    QString caption;
    for (const QString& expected : captions) {
        // Each result is fed back as the next input, as on a running ticker, so one wrong tick
        // also spoils those after it.
        caption = nextTickerCaption(caption, message);
        QCOMPARE(caption, expected);
    }
}

void TickerRuleTest::longMessageCompletesAtItsLengthAndClearsOneTickLater() {
    const QString message(255, QLatin1Char('m'));
    QString caption;
    // Tick 255 shows the whole message. Only tick 256, checked after the loop, clears it.
    for (int tick = 1; tick <= 255; ++tick) {
        caption = nextTickerCaption(caption, message);
        QCOMPARE(caption.size(), tick);
    }
    QCOMPARE(caption, message);
    QVERIFY(nextTickerCaption(caption, message).isEmpty());
}

// The rule works on strings alone, so no QApplication or display is needed.
QTEST_GUILESS_MAIN(TickerRuleTest)
#include "ticker_rule_test.moc"
