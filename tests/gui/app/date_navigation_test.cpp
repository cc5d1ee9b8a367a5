// Moving the selected date with the lists, "Today" and the calendar, and what follows it:
// the heading, the lists and the day's message (the ticker line has its own test, beside the
// calendar's).

#include "program_fixture.h"
#include "tests/support/modal_answer.h"
#include "widgets/timer16.h"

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

class DateNavigationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantry Calendar"));
    }
    void headingAndListsFollowTheDate();
    void theYearListsFirstAndLastEntries_data();
    void theYearListsFirstAndLastEntries();
    void aChoiceLackingTheDayIsRefused_data();
    void aChoiceLackingTheDayIsRefused();
    void theDayIsKeptWhenTheNewMonthHasIt();
    void typingAYearSelectsItOnlyWhenComplete_data();
    void typingAYearSelectsItOnlyWhenComplete();
    void listsSelectNothingAfterAStartUpThatStoppedEarly();
    void choosingTheShownYearChangesNothing();
    void theMessageIsReadAnewAtEveryChange();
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

void DateNavigationTest::aChoiceLackingTheDayIsRefused_data() {
    QTest::addColumn<TDateTime>("start");
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");       // the heading, kept through the refusal
    QTest::addColumn<QString>("inStepAgain"); // the lists after the 28th is picked
    QTest::addColumn<QString>("chosenAgain"); // the heading when the entry is chosen again
    const auto row = [](const char* name, TDateTime start, const char* list, int index,
                        const char* shown, const char* inStepAgain, const char* chosenAgain) {
        QTest::newRow(name) << start << QString::fromLatin1(list) << index
                            << QString::fromLatin1(shown) << QString::fromLatin1(inStepAgain)
                            << QString::fromLatin1(chosenAgain);
    };
    row("the 31st, February", encodeDate(2001, 1, 31), "month", 1, "[2001-January-31]",
        "2001 January", "[2001-February-28]");
    row("the 30th, February", encodeDate(2001, 1, 30), "month", 1, "[2001-January-30]",
        "2001 January", "[2001-February-28]");
    row("the 31st, a month of 30 days", encodeDate(2010, 3, 31), "month", 3, "[2010-March-31]",
        "2010 March", "[2010-April-28]");
    row("29 February, a year not leap", encodeDate(2000, 2, 29), "year", 101, "[2000-February-29]",
        "2000 February", "[2001-February-28]");
    row("29 February, a century not leap", encodeDate(2000, 2, 29), "year", 0, "[2000-February-29]",
        "2000 February", "[1900-February-28]");
}

// The calendar refuses the change and the error reaches the report; the date, its heading
// and its message stay, while the list the user changed keeps showing the chosen entry until
// the next date change puts both lists back in step.
void DateNavigationTest::aChoiceLackingTheDayIsRefused() {
    QFETCH(TDateTime, start);
    QFETCH(QString, list);
    QFETCH(int, index);
    QFETCH(QString, shown);
    QFETCH(QString, inStepAgain);
    QFETCH(QString, chosenAgain);
    ProgramFixture program(start);
    QVERIFY(program.startShown());
    // The selected day's message, written after start-up so that no box greets it.
    program.write("VCalend.INI", "[DATES]\r\n0131=a\r\n0130=b\r\n0331=c\r\n0229=d\r\n");
    Form1->CalCalendarChange(Form1);
    const QString message = CurrentMessage;
    QVERIFY(!message.isEmpty());
    PickList* chosen = list == QLatin1String("year") ? Form1->cmbYear : Form1->cmbMonth;
    PickList* other = chosen == Form1->cmbYear ? Form1->cmbMonth : Form1->cmbYear;
    const QString otherEntry = other->currentText();
    QSignalSpy changes(Form1->CalCalendar, &MonthCalendar::change);
    QStringList reports;
    ModalAnswer answer([&](QWidget* box) {
        reports << box->windowTitle() + QLatin1Char('|') + messageBoxText(box);
        pressButton(box, QStringLiteral("OK"));
    });
    chooseEntry(chosen, index);
    QVERIFY(answer.done());
    QCOMPARE(reports,
             QStringList{QStringLiteral("Vantry Calendar|Invalid argument to date encode.")});
    QCOMPARE(changes.size(), 0);
    QCOMPARE(Form1->CalCalendar->selectedDate(), start);
    QCOMPARE(Form1->panDate->caption(), shown);
    QCOMPARE(CurrentMessage, message);
    QCOMPARE(chosen->itemIndex(), index);
    QCOMPARE(other->currentText(), otherEntry);

    Form1->CalCalendar->setDay(28);
    QCOMPARE(Form1->cmbYear->currentText() + QLatin1Char(' ') + Form1->cmbMonth->currentText(),
             inStepAgain);
    chooseEntry(chosen, index);
    QCOMPARE(Form1->panDate->caption(), chosenAgain);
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
    QTest::newRow("a leap year: no box on the way") << "2004"
                                                    << "[2004-February-29]"
                                                    << "2004" << QStringList();
    QTest::newRow("a year without the day: one box at the end, the year stays listed")
        << "2001"
        << "[2000-February-29]"
        << "2001"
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

QTEST_MAIN(DateNavigationTest)
#include "date_navigation_test.moc"
