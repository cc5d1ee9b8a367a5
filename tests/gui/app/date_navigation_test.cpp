// Moving the selected date with the lists, "Today" and the calendar, and what follows it:
// the heading, the lists, the day's message and the ticker line.

#include "platform/timer16.h"
#include "program_fixture.h"
#include "tests/support/modal_answer.h"

#include <QAbstractEventDispatcher>
#include <QSignalSpy>
#include <QTest>

#include <unistd.h>

namespace {

// Chooses an entry of a list as a user does with the mouse: the list shows it and reports
// the choice.
void chooseEntry(PickList* list, int index) {
    // Setting the index from code does not count as a user's choice in Qt's combo boxes, so
    // activated is sent by hand afterwards. If the choice is refused, the box opens inside that
    // signal, so a test has to set up its ModalAnswer before calling this.
    list->setCurrentIndex(index);
    emit list->activated(index);
}

} // namespace

// Each test starts the program in its own ProgramFixture, on 5 November 2000 unless it passes
// another date. Ticks are mostly made by calling the timer's handler directly, which keeps the
// captions exact; only the tests about the timer itself wait for real ticks.
class DateNavigationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantry Calendar"));
    }
    void headingAndListsFollowTheDate();
    void theYearListsFirstAndLastEntries_data();
    void theYearListsFirstAndLastEntries();
    void aMonthLackingTheDayIsRefused();
    void aYearLackingTheDayIsRefused();
    void theDayIsKeptWhenTheNewMonthHasIt();
    void typingAYearSelectsItOnlyWhenComplete_data();
    void typingAYearSelectsItOnlyWhenComplete();
    void listsSelectNothingAfterAStartUpThatStoppedEarly();
    void choosingTheShownYearChangesNothing();
    void todayAlwaysRestartsTheTicker();
    void theMessageIsReadAnewAtEveryChange();
    void tickerTypesTheSelectedDaysMessage();
    void aSpeedChangeKeepsTheLineWhereItWas();
    void theTickerAsksForNoTicksWithoutAMessage();
};

void DateNavigationTest::headingAndListsFollowTheDate() {
    ProgramFixture program;
    program.start();
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2000-November-05]"));
    QCOMPARE(Form1->cmbMonth->currentText(), QStringLiteral("Novemer"));
    QCOMPARE(Form1->cmbYear->currentText(), QStringLiteral("2000"));
    // Year entries count from 1900, so 104 is 2004; month entries count from zero, so 1 below is
    // February. Changing one list must leave the other parts of the date alone.
    chooseEntry(Form1->cmbYear, 104);
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2004-November-05]"));
    chooseEntry(Form1->cmbMonth, 1);
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2004-February-05]"));
    QCOMPARE(Form1->cmbMonth->currentText(), QStringLiteral("February"));
}

void DateNavigationTest::theYearListsFirstAndLastEntries_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("heading");
    QTest::newRow("first entry") << 0 << "1900"
                                 << "[1900-November-05]";
    QTest::newRow("last entry") << 200 << "2100"
                                << "[2100-November-05]";
}

void DateNavigationTest::theYearListsFirstAndLastEntries() {
    QFETCH(int, index);
    QFETCH(QString, entry);
    QFETCH(QString, heading);
    ProgramFixture program;
    program.start();
    // 1900 to 2100 with both ends included makes 201 entries, the last at index 200.
    QCOMPARE(Form1->cmbYear->count(), 201);
    QCOMPARE(Form1->cmbYear->itemText(index), entry);
    chooseEntry(Form1->cmbYear, index);
    // Checks the calendar itself as well as the heading, so that a heading built from the list's
    // text alone would not be enough.
    QCOMPARE(Form1->CalCalendar->year(), entry.toInt());
    QCOMPARE(Form1->panDate->caption(), heading);
    QCOMPARE(Form1->cmbYear->currentText(), entry);
    // And back from there by the lists alone.
    chooseEntry(Form1->cmbYear, 100);
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2000-November-05]"));
}

void DateNavigationTest::aMonthLackingTheDayIsRefused() {
    // The 31st is a day February lacks, so choosing month entry 1 cannot give a valid date.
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
    // The list is put back to the month the calendar still shows.
    QCOMPARE(Form1->cmbMonth->currentText(), QStringLiteral("January"));
    QCOMPARE(Form1->cmbYear->currentText(), QStringLiteral("2001"));
    // Shows that the refused month left nothing behind. The 28th exists in both months, so a
    // February kept by mistake would appear in the heading now.
    Form1->CalCalendar->setDay(28);
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2001-January-28]"));
    QCOMPARE(Form1->cmbMonth->currentText(), QStringLiteral("January"));
}

void DateNavigationTest::aYearLackingTheDayIsRefused() {
    ProgramFixture program(encodeDate(2000, 2, 29));
    program.start();
    // Has to exist before the choice is made, because the refusal box is modal and needs an answer
    // for chooseEntry to return.
    ModalAnswer answer([&](QWidget* box) { pressButton(box, QStringLiteral("OK")); });
    // 2001 has no 29 February and is refused. 2004, chosen at the end, has one and is accepted, so
    // a refusal does not block later choices.
    chooseEntry(Form1->cmbYear, 101);
    QVERIFY(answer.done());
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2000-February-29]"));
    QCOMPARE(Form1->cmbYear->currentText(), QStringLiteral("2000"));
    QCOMPARE(Form1->cmbMonth->currentText(), QStringLiteral("February"));
    chooseEntry(Form1->cmbYear, 104);
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2004-February-29]"));
}

void DateNavigationTest::theDayIsKeptWhenTheNewMonthHasIt() {
    ProgramFixture program(encodeDate(2010, 4, 30));
    program.start();
    // Entry 4 is May. The day number is what is kept: the last day of April becomes the 30th of
    // May, not its last day.
    chooseEntry(Form1->cmbMonth, 4);
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2010-May-30]"));
}

void DateNavigationTest::typingAYearSelectsItOnlyWhenComplete_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QStringList>("reports");
    // "2", "20" and "200" come before the full year. None of them may change the date or open a
    // box; only the fourth key selects 2004, which has the 29th.
    QTest::newRow("a leap year: no box on the way") << "2004"
                                                    << "[2004-February-29]"
                                                    << "2004" << QStringList();
    // 2001 lacks the 29th, so the fourth key brings the one report, and the heading and list stay
    // at 2000.
    QTest::newRow("a year without the day: one box at the end, list put back")
        << "2001"
        << "[2000-February-29]"
        << "2000"
        << QStringList{QStringLiteral("Vantry Calendar|Invalid argument to date encode.")};
}

void DateNavigationTest::typingAYearSelectsItOnlyWhenComplete() {
    QFETCH(QString, typed);
    QFETCH(QString, heading);
    QFETCH(QString, year);
    QFETCH(QStringList, reports);
    ProgramFixture program(encodeDate(2000, 2, 29));
    QVERIFY(program.startShown());
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    Form1->cmbYear->setFocus();
    // Records the boxes that open while the keys are sent. The second row expects one, so the test
    // compares the record instead of requiring it to be empty.
    NoModalExpected boxes;
    // One key at a time, as a user types, each handled before the next.
    for (const QChar key : typed) {
        QTest::keyClicks(Form1->cmbYear, QString(key));
    }
    QCOMPARE(boxes.seen(), reports);
    QCOMPARE(Form1->panDate->caption(), heading);
    QCOMPARE(Form1->cmbYear->currentText(), year);
}

void DateNavigationTest::listsSelectNothingAfterAStartUpThatStoppedEarly() {
    ProgramFixture program;
    // A picture list that every read fails on, for root as well, stops start-up before
    // the date is shown.
    QCOMPARE(::symlink("/proc/self/mem", qPrintable(program.path("VCal02.DAT"))), 0);
    // The box appears during start(), so its answer has to be ready beforehand.
    ModalAnswer answer([](QWidget* box) { pressButton(box, QStringLiteral("OK")); });
    program.start();
    QVERIFY(answer.done());
    // The heading still has its placeholder, which shows that start-up ended before any date was
    // written to it.
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[yyyy-mm-dd]"));
    // An index of -1 means no entry is selected, and the text is therefore empty as well.
    QCOMPARE(Form1->cmbYear->itemIndex(), -1);
    QCOMPARE(Form1->cmbMonth->itemIndex(), -1);
    QVERIFY(Form1->cmbYear->currentText().isEmpty());
    QVERIFY(Form1->cmbMonth->currentText().isEmpty());
    // The first date change shows the date in them.
    Form1->CalCalendar->setDay(6);
    // A change of day alone fills both lists, so they do not depend on the start-up step that was
    // skipped.
    QCOMPARE(Form1->cmbYear->currentText(), QStringLiteral("2000"));
    QCOMPARE(Form1->cmbMonth->currentText(), QStringLiteral("Novemer"));
}

void DateNavigationTest::choosingTheShownYearChangesNothing() {
    ProgramFixture program;
    program.start();
    program.write("VCalend.INI", "[DATES]\r\n1105=abc\r\n");
    // The file was written after the program had started, so the change handler is called by hand
    // to read the day's message.
    Form1->CalCalendarChange(Form1);
    Form1->timScrollTimer(Form1->timScroll);
    QCOMPARE(Form1->panString->caption(), QStringLiteral("a"));
    // Both handlers run with the lists already showing the selected date. Had either handled it as
    // a new date, the line would have been emptied and the "a" lost.
    Form1->cmbYearChange(Form1->cmbYear);
    Form1->cmbMonthChange(Form1->cmbMonth);
    QCOMPARE(Form1->panString->caption(), QStringLiteral("a"));
}

// Unlike choosing the year already shown, pressing Today starts the line again even though the 5th
// is already selected.
void DateNavigationTest::todayAlwaysRestartsTheTicker() {
    ProgramFixture program;
    program.start();
    program.write("VCalend.INI", "[DATES]\r\n1105=abc\r\n");
    Form1->CalCalendarChange(Form1);
    Form1->timScrollTimer(Form1->timScroll);
    Form1->timScrollTimer(Form1->timScroll);
    QCOMPARE(Form1->panString->caption(), QStringLiteral("ab"));
    QTest::mouseClick(Form1->btnToday, Qt::LeftButton);
    // The two letters typed are gone, while the heading below shows that the date did not move.
    QVERIFY(Form1->panString->caption().isEmpty());
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2000-November-05]"));
}

void DateNavigationTest::theMessageIsReadAnewAtEveryChange() {
    ProgramFixture program;
    program.start();
    QVERIFY(CurrentMessage.isEmpty());
    // Written while the program runs, so the new message can only be found by reading the file
    // again when the day changes.
    program.write("VCalend.INI", "[DATES]\r\n1106=Edited by hand\r\n0229=Leap day\r\n");
    Form1->CalCalendar->setDay(6);
    QCOMPARE(CurrentMessage, QStringLiteral("Edited by hand"));
    Form1->CalCalendar->setDay(5);
    // The 5th has no entry in the file, and the previous day's message must not linger.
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
    // The full line stays until the next tick, which empties it; the tick after that starts over.
    // A message of two letters thus repeats every three ticks.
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
    // Changing the interval may restart the timer but not the typing: the next letter must be the
    // third, not the first.
    Form1->timScroll->setInterval(50);
    QCOMPARE(Form1->panString->caption(), QStringLiteral("ab"));
    // The handler was bound first, so this sees the caption the next tick left.
    QString afterNextTick;
    QObject::connect(Form1->timScroll, &Timer16::tick, Form1, [&afterNextTick] {
        // Only the first tick is kept. Further ticks may come before the wait below looks, and
        // they must not overwrite it.
        if (afterNextTick.isEmpty()) {
            afterNextTick = Form1->panString->caption();
        }
    });
    // Runs the event loop, so this tick comes from the timer itself at its new interval and not
    // from a direct call.
    QTRY_VERIFY_WITH_TIMEOUT(!afterNextTick.isEmpty(), 2000);
    QCOMPARE(afterNextTick, QStringLiteral("abc"));
}

void DateNavigationTest::theTickerAsksForNoTicksWithoutAMessage() {
    ProgramFixture program;
    program.write("VCalend.INI", "[DATES]\r\n1106=xy\r\n");
    program.start();
    // Counts the timers that the event dispatcher holds for timScroll, asked anew at each call.
    // Zero means that the event loop is not woken for the ticker at all.
    const auto systemTimers = [] {
        return QAbstractEventDispatcher::instance()->registeredTimers(Form1->timScroll).size();
    };
    // The 5th has no message: nothing to type, so nothing wakes the program for it.
    QCOMPARE(systemTimers(), 0);
    Form1->CalCalendar->setDay(6);
    QCOMPARE(systemTimers(), 1);
    QSignalSpy ticks(Form1->timScroll, &Timer16::tick);
    // Waits for a real tick, which shows that the registered timer does reach the handler.
    QVERIFY(ticks.wait(1000));
    QCOMPARE(Form1->panString->caption(), QStringLiteral("x"));

    Form1->CalCalendar->setDay(7);
    QVERIFY(Form1->panString->caption().isEmpty());
    QCOMPARE(systemTimers(), 0);
    // A speed set meanwhile holds for the next message.
    Form1->timScroll->setInterval(30);
    // Setting the interval while there is nothing to type must not start the timer.
    QCOMPARE(systemTimers(), 0);
    QStringList captions;
    // Connected before the day is changed, so the first tick of the new message is recorded too.
    QObject::connect(Form1->timScroll, &Timer16::tick, Form1,
                     [&captions] { captions << Form1->panString->caption(); });
    Form1->CalCalendar->setDay(6);
    QTRY_VERIFY_WITH_TIMEOUT(captions.size() >= 3, 1000);
    // More than three ticks may have passed by the time the wait ends, so only the first three are
    // compared: two letters typed, then the line emptied.
    QCOMPARE(captions.mid(0, 3),
             (QStringList{QStringLiteral("x"), QStringLiteral("xy"), QString()}));
    // Stopping and starting with the messages must leave the chosen interval as it was set.
    QCOMPARE(Form1->timScroll->interval(), quint16(30));
}

QTEST_MAIN(DateNavigationTest)
#include "date_navigation_test.moc"
