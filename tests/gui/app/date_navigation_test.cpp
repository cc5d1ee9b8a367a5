// Moving the selected date with the lists, "Today" and the calendar, and what follows it:
// the heading, the lists, the day's message and the ticker line.

#include "platform/timer16.h"
#include "program_fixture.h"
#include "tests/support/modal_answer.h"

#include <QTest>

namespace {

// Chooses an entry of a list as a user does with the mouse: the list shows it and reports
// the choice.
void chooseEntry(PickList* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
}

} // namespace

class DateNavigationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantry Calendar"));
    }
    void headingAndListsFollowTheDate();
    void aMonthLackingTheDayIsRefused();
    void aYearLackingTheDayIsRefused();
    void theDayIsKeptWhenTheNewMonthHasIt();
    void choosingTheShownYearChangesNothing();
    void todayAlwaysRestartsTheTicker();
    void theMessageIsReadAnewAtEveryChange();
    void tickerTypesTheSelectedDaysMessage();
    void aSpeedChangeKeepsTheLineWhereItWas();
};

void DateNavigationTest::headingAndListsFollowTheDate() {
    ProgramFixture program;
    program.start();
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2000-November-05]"));
    QCOMPARE(Form1->cmbMonth->currentText(), QStringLiteral("Novemer"));
    QCOMPARE(Form1->cmbYear->currentText(), QStringLiteral("2000"));
    chooseEntry(Form1->cmbYear, 104);
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2004-November-05]"));
    chooseEntry(Form1->cmbMonth, 1);
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2004-February-05]"));
    QCOMPARE(Form1->cmbMonth->currentText(), QStringLiteral("February"));
}

void DateNavigationTest::aMonthLackingTheDayIsRefused() {
    ProgramFixture program(encodeDate(2001, 1, 31));
    QVERIFY(program.startShown());
    QString report;
    ModalAnswer answer([&](QWidget* box) {
        report = box->windowTitle() + QLatin1Char('|') + messageBoxText(box);
        pressButton(box, QStringLiteral("OK"));
    });
    chooseEntry(Form1->cmbMonth, 1);
    QVERIFY(answer.done());
    QCOMPARE(report, QStringLiteral("Vantry Calendar|Invalid argument to date encode."));
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2001-January-31]"));
    QCOMPARE(Form1->cmbMonth->currentText(), QStringLiteral("February"));
    // The next change of the date brings the list back in step.
    Form1->CalCalendar->setDay(28);
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2001-January-28]"));
    QCOMPARE(Form1->cmbMonth->currentText(), QStringLiteral("January"));
}

void DateNavigationTest::aYearLackingTheDayIsRefused() {
    ProgramFixture program(encodeDate(2000, 2, 29));
    program.start();
    ModalAnswer answer([&](QWidget* box) { pressButton(box, QStringLiteral("OK")); });
    chooseEntry(Form1->cmbYear, 101);
    QVERIFY(answer.done());
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2000-February-29]"));
    chooseEntry(Form1->cmbYear, 104);
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2004-February-29]"));
}

void DateNavigationTest::theDayIsKeptWhenTheNewMonthHasIt() {
    ProgramFixture program(encodeDate(2010, 4, 30));
    program.start();
    chooseEntry(Form1->cmbMonth, 4);
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2010-May-30]"));
}

void DateNavigationTest::choosingTheShownYearChangesNothing() {
    ProgramFixture program;
    program.start();
    program.write("VCalend.INI", "[DATES]\r\n1105=abc\r\n");
    Form1->CalCalendarChange(Form1);
    Form1->timScrollTimer(Form1->timScroll);
    QCOMPARE(Form1->panString->caption(), QStringLiteral("a"));
    Form1->cmbYearChange(Form1->cmbYear);
    Form1->cmbMonthChange(Form1->cmbMonth);
    QCOMPARE(Form1->panString->caption(), QStringLiteral("a"));
}

void DateNavigationTest::todayAlwaysRestartsTheTicker() {
    ProgramFixture program;
    program.start();
    program.write("VCalend.INI", "[DATES]\r\n1105=abc\r\n");
    Form1->CalCalendarChange(Form1);
    Form1->timScrollTimer(Form1->timScroll);
    Form1->timScrollTimer(Form1->timScroll);
    QCOMPARE(Form1->panString->caption(), QStringLiteral("ab"));
    QTest::mouseClick(Form1->btnToday, Qt::LeftButton);
    QVERIFY(Form1->panString->caption().isEmpty());
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2000-November-05]"));
}

void DateNavigationTest::theMessageIsReadAnewAtEveryChange() {
    ProgramFixture program;
    program.start();
    QVERIFY(CurrentMessage.isEmpty());
    program.write("VCalend.INI", "[DATES]\r\n1106=Edited by hand\r\n0229=Leap day\r\n");
    Form1->CalCalendar->setDay(6);
    QCOMPARE(CurrentMessage, QStringLiteral("Edited by hand"));
    Form1->CalCalendar->setDay(5);
    QVERIFY(CurrentMessage.isEmpty());
}

void DateNavigationTest::tickerTypesTheSelectedDaysMessage() {
    ProgramFixture program;
    program.start();
    program.write("VCalend.INI", "[DATES]\r\n1105=ab\r\n1106=xyz\r\n");
    Form1->CalCalendarChange(Form1);
    QStringList captions;
    for (int tick = 0; tick < 4; ++tick) {
        Form1->timScrollTimer(Form1->timScroll);
        captions << Form1->panString->caption();
    }
    QCOMPARE(captions, (QStringList{QStringLiteral("a"), QStringLiteral("ab"), QString(),
                                    QStringLiteral("a")}));
    // Another date empties the line at once; its message starts at the next tick.
    Form1->CalCalendar->setDay(6);
    QVERIFY(Form1->panString->caption().isEmpty());
    Form1->timScrollTimer(Form1->timScroll);
    QCOMPARE(Form1->panString->caption(), QStringLiteral("x"));
}

void DateNavigationTest::aSpeedChangeKeepsTheLineWhereItWas() {
    ProgramFixture program;
    program.start();
    program.write("VCalend.INI", "[DATES]\r\n1105=abcdef\r\n");
    Form1->CalCalendarChange(Form1);
    Form1->timScrollTimer(Form1->timScroll);
    Form1->timScrollTimer(Form1->timScroll);
    Form1->timScroll->setInterval(50);
    QCOMPARE(Form1->panString->caption(), QStringLiteral("ab"));
    // The handler was bound first, so this sees the caption the next tick left.
    QString afterNextTick;
    QObject::connect(Form1->timScroll, &Timer16::tick, Form1, [&afterNextTick] {
        if (afterNextTick.isEmpty()) {
            afterNextTick = Form1->panString->caption();
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(!afterNextTick.isEmpty(), 2000);
    QCOMPARE(afterNextTick, QStringLiteral("abc"));
}

QTEST_MAIN(DateNavigationTest)
#include "date_navigation_test.moc"
