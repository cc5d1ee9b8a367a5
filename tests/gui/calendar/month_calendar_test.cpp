/*
 * Drives the month calendar with property writes, mouse and keyboard input and checks the date it
 * holds, the signals it sends and the pixels it paints. The fixture fixes the clock before the
 * calendar is built and records signals as text, so one string comparison covers their number,
 * order and day. Points for the mouse come from the same grid and layout functions the tests take
 * cells from, not from pixel numbers. The rule behind most cases is that input which leaves the
 * date as it is sends no change signal, while setting the whole date signals even for an equal
 * value.
 */
#include "calendar/month_calendar.h"
#include "core/clock.h"
#include "core/date_time.h"
#include "core/month_grid.h"

#include <QAccessible>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace {

const TDateTime kNov5 = encodeDate(2000, 11, 5);
// A time of day is the fraction of a day added to the date. Starting in the afternoon lets the
// tests see whether a write keeps or drops the time.
const TDateTime kAfternoon = encodeTime(13, 5, 5, 0);

// A calendar of the main window's size on a fixed start date, Monday first, with its
// signals recorded in the order they come.
struct CalendarFixture {
    explicit CalendarFixture(TDateTime start = kNov5 + kAfternoon) : clock(start) {
        calendar.setStartOfWeek(1);
        calendar.resize(223, 173);
        // The handler reads day() while the signal is being sent, so the recorded text also proves
        // that the new day is already in place by then. Capturing this ties the fixture to its
        // address: it must not be copied or moved.
        QObject::connect(&calendar, &MonthCalendar::change, [this] {
            signalled += QStringLiteral("change ") + QString::number(calendar.day()) + ';';
        });
        QObject::connect(&calendar, &MonthCalendar::dblClick,
                         [this] { signalled += QStringLiteral("dblClick;"); });
    }

    // Works from the calendar's present size and line width, so the points stay right if the
    // fixture's size is changed.
    QPoint centreOf(GridCell cell) const {
        return cellRect(gridMetrics(calendar.size(), calendar.gridLineWidth()), cell).center();
    }
    // Lays out the month shown at the moment of the call, so after a change of month it finds the
    // day in its new place. In November 2000 the 14th gives cell {1, 3}. A day the month does not
    // have makes value() throw.
    QPoint centreOfDay(int day) const {
        const MonthLayout layout =
            layoutMonth(calendar.year(), calendar.month(), calendar.startOfWeek());
        return centreOf(cellOfDay(layout, day).value());
    }

    // Must stay ahead of the calendar: members are built in this order, and the calendar takes its
    // start date from the clock.
    ScopedClock clock;
    MonthCalendar calendar;
    QString signalled;
};

// 1 November 2000 is a Wednesday; Monday first, the days sit as:
//   row 1:  .  .  1  2  3  4  5
//   row 5: 27 28 29 30  .  .  .
constexpr GridCell kHeading{2, 0};
// Cells are written column first, with the heading as row 0. This is the Monday of the first week,
// two columns before Wednesday the 1st.
constexpr GridCell kBeforeFirstDay{0, 1};
// The Friday of the last week, right after Thursday the 30th.
constexpr GridCell kAfterLastDay{4, 5};

} // namespace

// Each slot starts from a fresh fixture on 5 November 2000, which is why the day 5 stands for
// "nothing happened" in the expectations.
class MonthCalendarTest : public QObject {
    Q_OBJECT

private slots:
    void startsOnTheCurrentDate();
    void elementWrites_data();
    void elementWrites();
    void selectedDateWriteAlwaysSignals();
    void invalidSelectedDateIsRefused();
    void clicks_data();
    void clicks();
    void dragMovesTheSelectionAndWritesOnRelease();
    void dragFromTheHeadingSelectsNothing();
    void arrowKeys_data();
    void arrowKeys();
    void doubleClickOnTheHeading();
    void doubleClickOnAnotherDay();
    void startOfWeekFromAFormProperty();
    void drawsTheSelectedDayHighlighted();
    void accessibleNameIsTheShownMonth();
};

void MonthCalendarTest::startsOnTheCurrentDate() {
    CalendarFixture f;
    // The clock stands at 13:05:05, yet the calendar starts on the bare date without the time.
    QCOMPARE(f.calendar.selectedDate(), kNov5);
    QCOMPARE(f.calendar.year(), 2000);
    QCOMPARE(f.calendar.month(), 11);
    QCOMPARE(f.calendar.day(), 5);
    QCOMPARE(f.calendar.gridLineWidth(), 1);
    QCOMPARE(f.calendar.focusPolicy(), Qt::StrongFocus);
}

// Covers three outcomes: a write that takes effect, one that is refused with an exception, and one
// that is dropped in silence.
void MonthCalendarTest::elementWrites_data() {
    QTest::addColumn<TDateTime>("start");
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("value");
    QTest::addColumn<TDateTime>("expected");
    QTest::addColumn<bool>("refused");

    const TDateTime jan31 = encodeDate(2001, 1, 31) + kAfternoon;
    const TDateTime feb29 = encodeDate(2000, 2, 29) + kAfternoon;
    const TDateTime apr30 = encodeDate(2000, 4, 30) + kAfternoon;
    const TDateTime nov5 = kNov5 + kAfternoon;
    // An unchanged date keeps its time of day; a changed one has none.
    QTest::newRow("31 January to February is refused") << jan31 << "month" << 2 << jan31 << true;
    QTest::newRow("29 February 2000 to 2001 is refused")
        << feb29 << "year" << 2001 << feb29 << true;
    // 2004 is a leap year too, so 29 February exists there and the write succeeds, where 2001
    // fails.
    QTest::newRow("29 February 2000 to 2004")
        << feb29 << "year" << 2004 << encodeDate(2004, 2, 29) << false;
    // The day stays 30 and does not jump to the end of May. Since the date changes, the afternoon
    // time is gone.
    QTest::newRow("30 April to May keeps the day")
        << apr30 << "month" << 5 << encodeDate(2000, 5, 30) << false;
    QTest::newRow("year 10000 is refused") << nov5 << "year" << 10000 << nov5 << true;
    QTest::newRow("another day") << nov5 << "day" << 14 << encodeDate(2000, 11, 14) << false;
    QTest::newRow("same year") << nov5 << "year" << 2000 << nov5 << false;
    QTest::newRow("same month") << nov5 << "month" << 11 << nov5 << false;
    QTest::newRow("same day") << nov5 << "day" << 5 << nov5 << false;
    // Unlike the refused rows, values that can be no year, month or day at all, and a day the
    // shown month lacks, leave the date as it is without an exception.
    QTest::newRow("year 0") << nov5 << "year" << 0 << nov5 << false;
    QTest::newRow("month -1") << nov5 << "month" << -1 << nov5 << false;
    QTest::newRow("day 0") << nov5 << "day" << 0 << nov5 << false;
    QTest::newRow("month 13") << nov5 << "month" << 13 << nov5 << false;
    QTest::newRow("day 31 of November") << nov5 << "day" << 31 << nov5 << false;
}

void MonthCalendarTest::elementWrites() {
    QFETCH(TDateTime, start);
    QFETCH(QString, element);
    QFETCH(int, value);
    QFETCH(TDateTime, expected);
    QFETCH(bool, refused);

    CalendarFixture f;
    // Comes before the spy is made, because setting the whole date sends a change signal that must
    // not be counted.
    f.calendar.setSelectedDate(start);
    // Switched on so that the last check can tell whether the write switched it off, which a write
    // that changes the date must do.
    f.calendar.setUseCurrentDate(true);
    QSignalSpy changes(&f.calendar, &MonthCalendar::change);
    bool threw = false;
    // Caught by hand because only some rows throw; the date and signal checks below then run for
    // refused writes as well.
    try {
        if (element == QLatin1String("year")) {
            f.calendar.setYear(value);
        } else if (element == QLatin1String("month")) {
            f.calendar.setMonth(value);
        } else {
            f.calendar.setDay(value);
        }
    } catch (const DateEncodeError& error) {
        threw = true;
        QCOMPARE(error.what(), "Invalid argument to date encode");
    }
    QCOMPARE(threw, refused);
    QCOMPARE(f.calendar.selectedDate(), expected);
    // Both checks below follow from this: 30 April to May gives one signal and ends the use of the
    // current date, while refused, dropped and same-value writes give none and leave it on.
    const bool changed = expected != start;
    QCOMPARE(changes.count(), changed ? 1 : 0);
    QCOMPARE(f.calendar.useCurrentDate(), !changed);
}

void MonthCalendarTest::selectedDateWriteAlwaysSignals() {
    CalendarFixture f;
    QSignalSpy changes(&f.calendar, &MonthCalendar::change);
    // The added 0.75 is 18:00. The whole value must come back unchanged, so this setter keeps the
    // time that the element setters drop.
    const TDateTime value = encodeDate(2001, 3, 4) + 0.75;
    f.calendar.setSelectedDate(value);
    // The equal second write must signal again, in contrast to setDay() and its like with an
    // unchanged value.
    f.calendar.setSelectedDate(value);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(f.calendar.selectedDate(), value);
    QCOMPARE(f.calendar.month(), 3);
    QCOMPARE(f.calendar.day(), 4);
    // The day is laid out in March 2001: a click on the 10th writes that day.
    QTest::mouseClick(&f.calendar, Qt::LeftButton, {}, f.centreOfDay(10));
    // The time of 18:00 is gone after the click: choosing a day with the mouse writes a bare date.
    QCOMPARE(f.calendar.selectedDate(), encodeDate(2001, 3, 10));
}

void MonthCalendarTest::invalidSelectedDateIsRefused() {
    // NaN needs a case of its own because every ordering comparison with it is false, so a range
    // check written the wrong way round would let it pass.
    const TDateTime values[] = {0, -3, 3652060, std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity()};
    for (const TDateTime value : values) {
        // Built anew for each value, so a value wrongly accepted cannot affect the check of the
        // next one.
        CalendarFixture f;
        QSignalSpy changes(&f.calendar, &MonthCalendar::change);
        QVERIFY_THROWS_EXCEPTION(DateEncodeError, f.calendar.setSelectedDate(value));
        // A refused write must leave both the date and the listeners untouched, so nobody acts on
        // a half-made change.
        QCOMPARE(f.calendar.selectedDate(), kNov5);
        QCOMPARE(changes.count(), 0);
    }
}

void MonthCalendarTest::clicks_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("day");

    // Used only to work out the points. They hold for the calendar in clicks() because both
    // fixtures have the same size, line width and month.
    CalendarFixture f;
    QTest::newRow("another day") << f.centreOfDay(14) << 14;
    QTest::newRow("last day") << f.centreOfDay(30) << 30;
    QTest::newRow("the selected day") << f.centreOfDay(5) << 5;
    QTest::newRow("heading") << f.centreOf(kHeading) << 5;
    QTest::newRow("empty cell before day 1") << f.centreOf(kBeforeFirstDay) << 5;
    QTest::newRow("empty cell after the last day") << f.centreOf(kAfterLastDay) << 5;
    // At height 170 the point is still inside the widget, which is 173 high, so the click arrives
    // but meets no cell.
    QTest::newRow("strip left over at the bottom") << QPoint(100, 170) << 5;
}

void MonthCalendarTest::clicks() {
    QFETCH(QPoint, point);
    QFETCH(int, day);

    CalendarFixture f;
    QTest::mouseClick(&f.calendar, Qt::LeftButton, {}, point);
    QCOMPARE(f.calendar.day(), day);
    QCOMPARE(f.calendar.month(), 11);
    // A click on the selected day, the heading, an empty cell or the strip must be silent; a click
    // on the 14th gives exactly "change 14;".
    QCOMPARE(f.signalled, day == 5 ? QString() : QStringLiteral("change %1;").arg(day));
}

void MonthCalendarTest::dragMovesTheSelectionAndWritesOnRelease() {
    CalendarFixture f;
    QTest::mousePress(&f.calendar, Qt::LeftButton, {}, f.centreOfDay(14));
    QTest::mouseMove(&f.calendar, f.centreOfDay(15));
    QTest::mouseMove(&f.calendar, f.centreOfDay(22));
    // Passing over the heading and an empty cell keeps the last day passed.
    QTest::mouseMove(&f.calendar, f.centreOf(kHeading));
    QTest::mouseMove(&f.calendar, f.centreOf(kAfterLastDay));
    // While the button is down only the highlighted choice moves. The date and the signal wait for
    // the release, so listeners see one change and not one for each day passed.
    QCOMPARE(f.signalled, QString());
    QCOMPARE(f.calendar.day(), 5);
    QTest::mouseRelease(&f.calendar, Qt::LeftButton, {}, f.centreOf(kAfterLastDay));
    // The release lies on an empty cell, so the day written is the 22nd, the last real day the
    // mouse crossed.
    QCOMPARE(f.signalled, QStringLiteral("change 22;"));
    QCOMPARE(f.calendar.day(), 22);

    // Dragging back to the day it started on changes nothing.
    QTest::mousePress(&f.calendar, Qt::LeftButton, {}, f.centreOfDay(22));
    QTest::mouseMove(&f.calendar, f.centreOfDay(23));
    QTest::mouseMove(&f.calendar, f.centreOfDay(22));
    QTest::mouseRelease(&f.calendar, Qt::LeftButton, {}, f.centreOfDay(22));
    // The record was not cleared in between, so a single entry means that the second drag added
    // nothing.
    QCOMPARE(f.signalled, QStringLiteral("change 22;"));
}

// What counts is where the button went down: a press outside the days starts no selection, so the
// later move and release over the 14th have no effect.
void MonthCalendarTest::dragFromTheHeadingSelectsNothing() {
    CalendarFixture f;
    QTest::mousePress(&f.calendar, Qt::LeftButton, {}, f.centreOf(kHeading));
    QTest::mouseMove(&f.calendar, f.centreOfDay(14));
    QTest::mouseRelease(&f.calendar, Qt::LeftButton, {}, f.centreOfDay(14));
    QCOMPARE(f.calendar.day(), 5);
    QCOMPARE(f.signalled, QString());
}

// Left and right move by one day, up and down by seven, and only if the neighbouring cell holds a
// day of the shown month. No key leads into another month.
void MonthCalendarTest::arrowKeys_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");

    QTest::newRow("right") << 14 << int(Qt::Key_Right) << 15;
    QTest::newRow("left") << 14 << int(Qt::Key_Left) << 13;
    QTest::newRow("up") << 14 << int(Qt::Key_Up) << 7;
    QTest::newRow("down") << 23 << int(Qt::Key_Down) << 30;
    // The 5th is a Sunday in the last column. The 6th is the next day but lies in the next row, so
    // the key may not reach it.
    QTest::newRow("right at the end of a row does not wrap") << 5 << int(Qt::Key_Right) << 5;
    QTest::newRow("left in the first column does not wrap") << 6 << int(Qt::Key_Left) << 6;
    QTest::newRow("left onto the empty cell before day 1") << 1 << int(Qt::Key_Left) << 1;
    QTest::newRow("up from row 1 never reaches the heading") << 3 << int(Qt::Key_Up) << 3;
    QTest::newRow("right from the last day") << 30 << int(Qt::Key_Right) << 30;
    // The 24th is the Friday of row 4. Below it would be the 31st, which November does not have.
    QTest::newRow("down onto an empty cell") << 24 << int(Qt::Key_Down) << 24;
    QTest::newRow("down from the last row") << 27 << int(Qt::Key_Down) << 27;
    QTest::newRow("other keys do nothing") << 14 << int(Qt::Key_Home) << 14;
}

void MonthCalendarTest::arrowKeys() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);

    CalendarFixture f;
    f.calendar.setDay(from);
    // Moving to the starting day has itself sent a change signal, unless that day is the 5th, so
    // the record is emptied before the key press.
    f.signalled.clear();
    QTest::keyClick(&f.calendar, Qt::Key(key));
    QCOMPARE(f.calendar.day(), to);
    QCOMPARE(f.calendar.month(), 11);
    QCOMPARE(f.signalled, from == to ? QString() : QStringLiteral("change %1;").arg(to));
    // The selection moved with the date, so the next move starts from the new day.
    if (from != to && key == Qt::Key_Right) {
        QTest::keyClick(&f.calendar, Qt::Key_Left);
        QCOMPARE(f.calendar.day(), from);
    }
}

// A double click arrives as a press and release, then the second press as a double-click
// event, then its release.
static void doubleClick(QWidget* widget, QPoint point) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, point);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, point);
}

// The heading has no day to select, yet the double click is still reported, once and without a
// change signal.
void MonthCalendarTest::doubleClickOnTheHeading() {
    CalendarFixture f;
    doubleClick(&f.calendar, f.centreOf(kHeading));
    QCOMPARE(f.signalled, QStringLiteral("dblClick;"));
    QCOMPARE(f.calendar.selectedDate(), kNov5);
}

void MonthCalendarTest::doubleClickOnAnotherDay() {
    CalendarFixture f;
    doubleClick(&f.calendar, f.centreOfDay(20));
    // The first click writes the day before the double click is told, so a handler of dblClick
    // already finds the 20th. The second press and release add no further change.
    QCOMPARE(f.signalled, QStringLiteral("change 20;dblClick;"));
    QCOMPARE(f.calendar.day(), 20);

    // On an empty cell the double click still counts; the selection stays.
    f.signalled.clear();
    doubleClick(&f.calendar, f.centreOf(kBeforeFirstDay));
    QCOMPARE(f.signalled, QStringLiteral("dblClick;"));
    QCOMPARE(f.calendar.day(), 20);
}

void MonthCalendarTest::startOfWeekFromAFormProperty() {
    CalendarFixture f;
    // setProperty() returns true only for a property declared in the class; for an unknown name it
    // makes a dynamic one and returns false. The checks thus prove that forms can set both by
    // name.
    QVERIFY(f.calendar.setProperty("startOfWeek", 0));
    QVERIFY(f.calendar.setProperty("useCurrentDate", false));
    QCOMPARE(f.calendar.startOfWeek(), 0);
    QCOMPARE(f.calendar.useCurrentDate(), false);
    // Sunday first moves 1 November 2000 (a Wednesday) to the fourth column.
    QTest::mouseClick(&f.calendar, Qt::LeftButton, {}, f.centreOf({3, 1}));
    // With Monday first the same cell would hold the 2nd, so getting the 1st shows that the days
    // were laid out again.
    QCOMPARE(f.calendar.day(), 1);
    // The first day of the week runs from 0 for Sunday to 6. Values on either side of that range
    // are ignored and the old one stays.
    f.calendar.setStartOfWeek(7);
    f.calendar.setStartOfWeek(-1);
    QCOMPARE(f.calendar.startOfWeek(), 0);
}

void MonthCalendarTest::drawsTheSelectedDayHighlighted() {
    CalendarFixture f;
    // grab() paints the widget into a picture without the window being shown, so this test needs
    // no wait.
    const QImage image = f.calendar.grab().toImage();
    const QPalette& colours = f.calendar.palette();
    const GridMetrics metrics = gridMetrics(f.calendar.size(), f.calendar.gridLineWidth());
    // Cell corners carry no text.
    const auto cornerOf = [&](GridCell cell) {
        return cellRect(metrics, cell).topLeft() + QPoint(2, 2);
    };
    // Gives the plain colour value, which is why the palette colours it is compared with go
    // through rgb().
    const auto colourAt = [&](QPoint point) { return image.pixel(point); };

    const MonthLayout layout = layoutMonth(2000, 11, 1);
    QCOMPARE(colourAt(cornerOf(*cellOfDay(layout, 5))), colours.color(QPalette::Highlight).rgb());
    QCOMPARE(colourAt(cornerOf(*cellOfDay(layout, 6))), colours.color(QPalette::Button).rgb());
    QCOMPARE(colourAt(cornerOf(kHeading)), colours.color(QPalette::Button).rgb());
    // The pixel at x = columnWidth belongs to the line after the first column, and the one at y =
    // rowHeight to the line under the heading.
    QCOMPARE(colourAt(QPoint(metrics.columnWidth, 40)), colours.color(QPalette::Dark).rgb());
    QCOMPARE(colourAt(QPoint(100, metrics.rowHeight)), colours.color(QPalette::Dark).rgb());
    // Text is drawn in the middle of the selected cell.
    const QRect selected = cellRect(metrics, *cellOfDay(layout, 5));
    bool hasText = false;
    // Scans one line of pixels across the middle of the cell; a single pixel in another colour
    // than the highlight counts as text.
    for (int x = selected.left(); x <= selected.right(); ++x) {
        hasText |= colourAt({x, selected.center().y()}) != colours.color(QPalette::Highlight);
    }
    QVERIFY(hasText);

    f.calendar.setDay(6);
    // The first image is a copy from before the move, so a second one is needed. Both cells are
    // checked, because the old day must lose its highlight as well as the new one gain it.
    const QImage after = f.calendar.grab().toImage();
    QCOMPARE(after.pixel(cornerOf(*cellOfDay(layout, 5))), colours.color(QPalette::Button).rgb());
    QCOMPARE(after.pixel(cornerOf(*cellOfDay(layout, 6))),
             colours.color(QPalette::Highlight).rgb());
}

void MonthCalendarTest::accessibleNameIsTheShownMonth() {
    CalendarFixture f;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&f.calendar);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("November 2000"));

    // The day is told by the selected cell; the table's name follows the month alone.
    f.calendar.setDay(14);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("November 2000"));
    // The interface fetched at the start is asked again, so the name must be worked out from the
    // month shown at the time of asking.
    f.calendar.setMonth(12);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("December 2000"));
}

// Provides main() with a widget application; the moc include below belongs to the Q_OBJECT class
// defined in this source file.
QTEST_MAIN(MonthCalendarTest)
#include "month_calendar_test.moc"
