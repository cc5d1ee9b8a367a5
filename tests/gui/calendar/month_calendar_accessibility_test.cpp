// The month calendar as a screen reader reads it: a table of the weeks shown, column
// headers Mon .. Sun, day cells named by their full date with their states and messages,
// and the events that tell a reader the selection moved.

#include "calendar/month_calendar.h"
#include "core/clock.h"
#include "core/date_time.h"
#include "core/month_grid.h"
#include "tests/support/accessibility_listener.h"

#include <QAccessible>
#include <QTest>

namespace {

// 5 November 2000 is a Sunday, so with Monday first it sits at the end of the first week: table
// row 0, column 6. The arrow key and cell state tests below lean on that place.
const TDateTime kNov5 = encodeDate(2000, 11, 5);

// The role words expected in the listener's lines, which read as event, role and name, such as
// "focus Cell Sunday 5 November 2000".
const QString kCell = QStringLiteral("Cell");
const QString kTable = QStringLiteral("Table");

struct CalendarFixture {
    explicit CalendarFixture(TDateTime start = kNov5) : clock(start) {
        // The row and column numbers in the tests hold for Monday first only, so it is set here
        // instead of left to a default.
        calendar.setStartOfWeek(1);
        calendar.resize(223, 173);
        // Looks at the day number alone, so the 14th of every month and year carries the message.
        // The description test uses this when it moves on to 2001.
        calendar.setDayMessages([](TDateTime day) {
            return decodeDate(day).day == 14 ? QStringLiteral("Dentist at ten") : QString();
        });
    }
    // Qt's accessibility cache owns the interface, so tests keep the plain pointer and must not
    // delete it.
    QAccessibleInterface* table() { return QAccessible::queryAccessibleInterface(&calendar); }
    // Brings the calendar to the state in which focus events and the focused state can occur. It
    // returns false when the window never becomes active or the focus is not taken, so callers
    // wrap it in QVERIFY.
    bool showFocused() {
        calendar.show();
        calendar.activateWindow();
        // A widget gets the keyboard focus only in an active window, and activation comes from the
        // window system later, so it has to be awaited before setFocus().
        if (!QTest::qWaitForWindowActive(&calendar)) {
            return false;
        }
        calendar.setFocus();
        return calendar.hasFocus();
    }

    // Declared before the calendar, so the date is already fixed while the calendar is constructed
    // and stays fixed until it is destroyed.
    ScopedClock clock;
    MonthCalendar calendar;
};

} // namespace

// Each test builds its own fixture, so no selection, focus or clock setting passes from one to the
// next. Qt Test runs a slot once for each row of the slot with the same name and the ending _data.
class MonthCalendarAccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void oneRowPerWeekShown_data();
    void oneRowPerWeekShown();
    void columnsAreHeadedByTheDayNames();
    void dayCellsAreNamedByTheirDate();
    void headingAndEmptyCellsAreNoDays();
    void selectedCellHasTheSelectedAndFocusedStates();
    void descriptionIsTheMessageAndToday();
    void cellsArePlacedOverTheirDays();
    void arrowKeyTellsTheReaderTheNewDay();
    void refusedArrowKeyTellsNothing();
    void anotherMonthResetsTheTable();
    void receivingTheFocusTellsTheSelectedDay();
};

// The row count is the empty cells before the 1st plus the days, divided by seven and rounded up.
// November 2000 has 2 + 30 = 32, so 5 rows; August 2026 has 5 + 31 = 36, so 6; February 2027 has 0
// + 28, so exactly 4.
void MonthCalendarAccessibilityTest::oneRowPerWeekShown_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("rows");
    QTest::newRow("February 2027, Monday the 1st, 28 days") << 2027 << 2 << 4;
    QTest::newRow("November 2000, Wednesday the 1st") << 2000 << 11 << 5;
    QTest::newRow("August 2026, Saturday the 1st, 31 days") << 2026 << 8 << 6;
    QTest::newRow("June 2025, Sunday the 1st alone in row 1") << 2025 << 6 << 6;
}

void MonthCalendarAccessibilityTest::oneRowPerWeekShown() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, rows);
    CalendarFixture f(encodeDate(year, month, 1));
    QAccessibleInterface* table = f.table();
    QCOMPARE(table->role(), QAccessible::Table);
    QAccessibleTableInterface* grid = table->tableInterface();
    QVERIFY(grid != nullptr);
    QCOMPARE(grid->columnCount(), 7);
    QCOMPARE(grid->rowCount(), rows);
    // The seven headers are children too, though rowCount() leaves them out: November 2000 has 5
    // rows but 7 * 6 = 42 children.
    QCOMPARE(table->childCount(), 7 * (rows + 1));
    // Rows and columns count from 0, so the counts themselves are the first indexes outside the
    // table and must give null.
    QVERIFY(grid->cellAt(rows, 0) == nullptr);
    QVERIFY(grid->cellAt(0, 7) == nullptr);
    // The last day of the month lies in the last row.
    const int last = daysInMonth(year, month);
    // The names in the last row are searched for the day number with a blank on each side, as in
    // "Thursday 30 November 2000", so that it matches only as a whole word.
    bool found = false;
    for (int column = 0; column < 7; ++column) {
        QAccessibleInterface* cell = grid->cellAt(rows - 1, column);
        QVERIFY(cell != nullptr);
        found = found || cell->text(QAccessible::Name)
                             .contains(QLatin1Char(' ') + QString::number(last) + QLatin1Char(' '));
    }
    QVERIFY(found);
}

void MonthCalendarAccessibilityTest::columnsAreHeadedByTheDayNames() {
    CalendarFixture f;
    QAccessibleTableInterface* grid = f.table()->tableInterface();
    const QStringList names{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int column = 0; column < 7; ++column) {
        QCOMPARE(grid->columnDescription(column), names[column]);
        // The headers come first among the children, so a header's child index equals its column.
        QAccessibleInterface* header = f.table()->child(column);
        QCOMPARE(header->role(), QAccessible::ColumnHeader);
        QCOMPARE(header->text(QAccessible::Name), names[column]);
        // Row 2 of November 2000 is the full week from the 13th to the 19th, so the header is
        // asked of a real day in every column.
        const QList<QAccessibleInterface*> headers =
            grid->cellAt(2, column)->tableCellInterface()->columnHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first()->text(QAccessible::Name), names[column]);
    }
}

void MonthCalendarAccessibilityTest::dayCellsAreNamedByTheirDate() {
    CalendarFixture f(encodeDate(2026, 12, 22));
    QAccessibleTableInterface* grid = f.table()->tableInterface();
    // 1 December 2026 is a Tuesday: row 0 holds the 1st to the 6th from the second column.
    QAccessibleInterface* first = grid->cellAt(0, 1);
    QCOMPARE(first->role(), QAccessible::Cell);
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Tuesday 1 December 2026"));
    // value(0) gives null for an empty list where first() would be undefined, so a missing
    // selection fails at the next line instead of crashing.
    QAccessibleInterface* selected = grid->selectedCells().value(0);
    QVERIFY(selected != nullptr);
    QCOMPARE(selected->text(QAccessible::Name), QStringLiteral("Tuesday 22 December 2026"));
    QAccessibleTableCellInterface* place = selected->tableCellInterface();
    // The cell tells its column but no row, so that a reader does not read the whole week
    // when the day moves up or down; cellAt() above finds it by its week row.
    QCOMPARE(place->rowIndex(), -1);
    QCOMPARE(place->columnIndex(), 1);
    // With one empty cell before the 1st, the 22nd has index 1 + 21 = 22, which is row 3, column
    // 1. The comparison is by pointer: the same cell must come back as the same interface.
    QCOMPARE(grid->cellAt(3, 1), selected);
    QVERIFY(place->isSelected());
    QCOMPARE(place->table(), f.table());
    QCOMPARE(grid->cellAt(4, 3)->text(QAccessible::Name),
             QStringLiteral("Thursday 31 December 2026"));
    // Seven headers and three full rows precede row 3, so the index is 7 + 7 * 3 + 1 = 29.
    QCOMPARE(f.table()->indexOfChild(selected), 7 * 4 + 1);
    QCOMPARE(selected->parent(), f.table());
}

// Empty cells inside the table are real cells without name, description or selectable state,
// unlike positions outside it, which give null. Cell (4, 4) is the one right after Thursday the
// 30th.
void MonthCalendarAccessibilityTest::headingAndEmptyCellsAreNoDays() {
    CalendarFixture f;
    QAccessibleTableInterface* grid = f.table()->tableInterface();
    // 1 November 2000 is a Wednesday: Monday and Tuesday of the first week are empty.
    for (QAccessibleInterface* empty :
         {grid->cellAt(0, 0), grid->cellAt(0, 1), grid->cellAt(4, 4)}) {
        QCOMPARE(empty->role(), QAccessible::Cell);
        QCOMPARE(empty->text(QAccessible::Name), QString());
        QCOMPARE(empty->text(QAccessible::Description), QString());
        QVERIFY(!empty->state().selectable);
        QVERIFY(!empty->state().selected);
    }
    QAccessibleInterface* header = f.table()->child(0);
    QVERIFY(!header->state().selectable);
    // A header heads its column and has no header of its own.
    QVERIFY(header->tableCellInterface()->columnHeaderCells().isEmpty());
}

void MonthCalendarAccessibilityTest::selectedCellHasTheSelectedAndFocusedStates() {
    CalendarFixture f;
    QAccessibleTableInterface* grid = f.table()->tableInterface();
    QAccessibleInterface* fifth = grid->cellAt(0, 6);
    QAccessibleInterface* sixth = grid->cellAt(1, 0);
    QVERIFY(fifth->state().selected && fifth->state().selectable);
    // Selection and focus are separate states: before the calendar has the keyboard focus, the
    // selected cell is selected but not focused, and the table has no focus child.
    QVERIFY(!fifth->state().focused);
    QVERIFY(!sixth->state().selected && sixth->state().selectable);
    QVERIFY(f.table()->focusChild() == nullptr);

    QVERIFY(f.showFocused());
    QVERIFY(fifth->state().focused);
    QCOMPARE(f.table()->focusChild(), fifth);
    // The two interfaces fetched earlier are read again after the move, so their states must
    // follow the calendar and not stay as they were when fetched.
    f.calendar.setDay(6);
    QVERIFY(!fifth->state().selected && !fifth->state().focused);
    QVERIFY(sixth->state().selected && sixth->state().focused);
    QCOMPARE(grid->selectedCellCount(), 1);
    QCOMPARE(grid->selectedCells().value(0), sixth);
}

void MonthCalendarAccessibilityTest::descriptionIsTheMessageAndToday() {
    // The clock says 5 November 2000; the 14th carries a message.
    CalendarFixture f;
    QAccessibleTableInterface* grid = f.table()->tableInterface();
    QAccessibleInterface* fifth = grid->cellAt(0, 6);
    // Two empty cells and thirteen days come before the 14th, so its index is 15: row 2, column 1.
    QAccessibleInterface* fourteenth = grid->cellAt(2, 1);
    QAccessibleInterface* sixth = grid->cellAt(1, 0);
    QCOMPARE(fifth->text(QAccessible::Description), QStringLiteral("Today"));
    QCOMPARE(fourteenth->text(QAccessible::Name), QStringLiteral("Tuesday 14 November 2000"));
    QCOMPARE(fourteenth->text(QAccessible::Description), QStringLiteral("Dentist at ten"));
    QCOMPARE(sixth->text(QAccessible::Description), QString());

    // Today with a message gives both; another year's 5 November is not today.
    ScopedClock onTheFourteenth(encodeDate(2000, 11, 14));
    QCOMPARE(fourteenth->text(QAccessible::Description), QStringLiteral("Today. Dentist at ten"));
    QCOMPARE(fifth->text(QAccessible::Description), QString());
    // November 2001 starts on a Thursday, which moves the 14th to row 2, column 2. It keeps its
    // message but is not today, since the clock still says 2000.
    f.calendar.setYear(2001);
    QCOMPARE(grid->cellAt(2, 2)->text(QAccessible::Name),
             QStringLiteral("Wednesday 14 November 2001"));
    QCOMPARE(grid->cellAt(2, 2)->text(QAccessible::Description), QStringLiteral("Dentist at ten"));
}

void MonthCalendarAccessibilityTest::cellsArePlacedOverTheirDays() {
    CalendarFixture f;
    f.calendar.show();
    // The cell's rectangle is in screen coordinates, which mean something only once the window has
    // its place on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(&f.calendar));
    QAccessibleTableInterface* grid = f.table()->tableInterface();
    QAccessibleInterface* fourteenth = grid->cellAt(2, 1);
    const QRect area = fourteenth->rect();
    QVERIFY(area.isValid());
    const QPoint centre = f.calendar.mapFromGlobal(area.center());
    const GridMetrics metrics = gridMetrics(f.calendar.size(), 1);
    // GridCell names the column first and counts the heading as row 0, so table row 2, column 1 is
    // grid cell {1, 3}.
    QCOMPARE(cellAt(metrics, centre), std::optional<GridCell>(GridCell{1, 3}));
    QCOMPARE(f.table()->childAt(area.center().x(), area.center().y()), fourteenth);
}

void MonthCalendarAccessibilityTest::arrowKeyTellsTheReaderTheNewDay() {
    CalendarFixture f;
    QVERIFY(f.showFocused());
    // Created after the focus has arrived, so the expected list holds the events of the key press
    // alone.
    AccessibilityListener reader;
    QTest::keyClick(&f.calendar, Qt::Key_Down);
    QCOMPARE(f.calendar.day(), 12);
    // The order matters to a reader: the old cell loses its state first, then the new one is
    // selected, and the focus comes last so that the reader ends on it.
    QCOMPARE(reader.heard(), QStringList({
                                 "state " + kCell + " Sunday 5 November 2000",
                                 "selection " + kCell + " Sunday 12 November 2000",
                                 "focus " + kCell + " Sunday 12 November 2000",
                             }));
    reader.clear();
    QTest::keyClick(&f.calendar, Qt::Key_Left);
    QCOMPARE(reader.heard().last(), "focus " + kCell + " Saturday 11 November 2000");
}

void MonthCalendarAccessibilityTest::refusedArrowKeyTellsNothing() {
    CalendarFixture f;
    QVERIFY(f.showFocused());
    AccessibilityListener reader;
    // The 5th lies in the last column of the first week: neither right nor up can move.
    QTest::keyClick(&f.calendar, Qt::Key_Right);
    QTest::keyClick(&f.calendar, Qt::Key_Up);
    QCOMPARE(reader.heard(), QStringList());
}

void MonthCalendarAccessibilityTest::anotherMonthResetsTheTable() {
    CalendarFixture f;
    AccessibilityListener reader;
    // Without the keyboard focus the reader is told of the selection, not moved to it.
    f.calendar.setMonth(12);
    // The table and its new name are announced before the selection, so the cell is told as part
    // of December. No state or focus line may appear.
    QCOMPARE(reader.heard(), QStringList({
                                 "table " + kTable + " December 2000",
                                 "name " + kTable + " December 2000",
                                 "selection " + kCell + " Tuesday 5 December 2000",
                             }));
    // December 2000 starts on a Friday: 4 + 31 = 35 cells fill exactly 5 rows.
    QCOMPARE(f.table()->tableInterface()->rowCount(), 5);
}

// The listener exists before the window is shown so that it hears the focus arrive. The check is
// retried because the cell's event may come later; while nothing is heard the index is -1, for
// which value() gives an empty string.
void MonthCalendarAccessibilityTest::receivingTheFocusTellsTheSelectedDay() {
    CalendarFixture f;
    AccessibilityListener reader;
    QVERIFY(f.showFocused());
    // The cell comes last, after the calendar's own focus event, so the reader ends on it.
    QTRY_COMPARE(reader.heard(QStringLiteral("focus"))
                     .value(reader.heard(QStringLiteral("focus")).size() - 1),
                 "focus " + kCell + " Sunday 5 November 2000");
}

// Supplies main() with the application object widgets need. The moc include after it is required
// because a Q_OBJECT class is defined in this source file itself.
QTEST_MAIN(MonthCalendarAccessibilityTest)
#include "month_calendar_accessibility_test.moc"
