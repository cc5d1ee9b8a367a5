/*
 * Presents the month calendar to QAccessible as a table whose cells have no widgets of their own.
 * The factory makes the table interface for a calendar, and the table makes a cell interface when
 * a place in the grid is first asked for. Dates and selection are not copied but read from the
 * calendar at each call, so the calendar must hold its new state before a change is announced.
 * Announcements name a cell by its child index, which child() turns back into a cell.
 */
#include "calendar/month_calendar_accessible.h"

#include "calendar/month_calendar.h"
#include "core/clock.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <array>
#include <mutex>

namespace {

constexpr int kCellCount = kGridColumns * kGridRows;

// Children are numbered row by row: the seven column headers first, then the day cells of
// each week row shown.
int childIndexOf(GridCell cell) {
    // Column 2 of grid row 3 is child 3 * 7 + 2 = 23, and cellOfChildIndex undoes it: 23 % 7 = 2
    // and 23 / 7 = 3. The headings are row 0, so a header's index equals its column.
    return cell.row * kGridColumns + cell.column;
}

GridCell cellOfChildIndex(int index) {
    return {index % kGridColumns, index / kGridColumns};
}

// The date of a day cell of the shown month; 0 for a heading or empty cell.
TDateTime dateOfCell(const MonthCalendar& calendar, GridCell cell) {
    // Zero can stand for no date because encodeDate returns at least 1, its value for 1 January of
    // year 1.
    const int day = dayInCell(calendar.monthLayout(), cell);
    return day == 0 ? 0 : encodeDate(calendar.year(), calendar.month(), day);
}

// Stands for a place in the grid, not for a day: after a change of month the same object answers
// for whichever day now falls there. It has no QObject behind it, so Qt knows it by the id under
// which the table registered it.
class CalendarCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CalendarCellAccessible(MonthCalendar* owner, GridCell place) : calendar(owner), cell(place) {}

    // Week rows count from 1 because the headings take row 0. Row 5 is therefore valid in a month
    // of five week rows, invalid in one of four, and valid again once a longer month is shown.
    bool isValid() const override { return calendar && cell.row <= calendar->weekRowsShown(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return calendar ? calendar->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(calendar);
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QAccessible::Role role() const override {
        return cell.row == 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return {};
        }
        if (cell.row == 0) {
            return t == QAccessible::Name ? headingName(cell.column, calendar->startOfWeek())
                                          : QString();
        }
        const TDateTime date = dateOfCell(*calendar, cell);
        if (date == 0) {
            return {};
        }
        switch (t) {
        case QAccessible::Name:
            return spokenDate(date);
        case QAccessible::Description: {
            const QString message = calendar->dayMessage(date);
            // Both values are whole day numbers, so comparing them for equality is exact. A
            // message "Dentist" is read as "Today. Dentist" on the current day and unchanged on
            // another.
            if (date != currentDate()) {
                return message;
            }
            return message.isEmpty() ? QStringLiteral("Today")
                                     : QStringLiteral("Today. ") + message;
        }
        default:
            return {};
        }
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // The area is in the calendar's own coordinates, while accessibility clients expect screen
        // coordinates.
        const QRect area = calendar->cellArea(cell);
        return {calendar->mapToGlobal(area.topLeft()), area.size()};
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !calendar->isVisible();
        if (cell.row == 0 || dayInCell(calendar->monthLayout(), cell) == 0) {
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        // The day stays selected while the user types elsewhere, but it counts as focused only
        // while the calendar widget holds the keyboard focus.
        if (cell == calendar->selectedCell()) {
            state.selected = true;
            state.focused = calendar->hasFocus();
            state.active = true;
        }
        return state;
    }

    // The caller casts the void pointer back to the table cell interface, so it must point at that
    // base. With two base classes, a plain this would give the address of the other one.
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override {
        return isValid() && cell.row != 0 && cell == calendar->selectedCell();
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        if (!isValid() || cell.row == 0) {
            return {};
        }
        // The heading is fetched through the table so that the one registered interface for that
        // place is returned, not a second one.
        QAccessibleInterface* table = parent();
        return {table->child(childIndexOf({cell.column, 0}))};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return cell.column; }
    // A cell tells no row of its own. Orca reads every cell of a table row whenever the
    // focused cell's row changes, so Down and Up would read out the whole week instead of
    // the day now selected; left without a row, it speaks that day alone. The cell of a
    // week row and column is still found through the table's cellAt().
    int rowIndex() const override { return -1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Turns null when the widget is destroyed, so a cell that is still referenced then reports
    // itself invalid.
    QPointer<MonthCalendar> calendar;
    GridCell cell;
};

// Two numberings meet here: children include the heading row, while table rows start at the first
// week. A month of five week rows has 5 table rows but 42 children.
class MonthCalendarAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit MonthCalendarAccessible(MonthCalendar* calendar)
        : QAccessibleWidget(calendar, QAccessible::Table) {}

    ~MonthCalendarAccessible() override {
        // Registering handed the cells to Qt's accessibility cache, so they are removed there by
        // id. An id of 0 marks a cell that was never made.
        for (QAccessible::Id id : cellIds) {
            if (id != 0) {
                QAccessible::deleteAccessibleInterface(id);
            }
        }
    }

    MonthCalendar* calendar() const { return static_cast<MonthCalendar*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return longMonthName(calendar()->month()) + QLatin1Char(' ') +
                   QString::number(calendar()->year());
        }
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return kGridColumns * (calendar()->weekRowsShown() + 1); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        return cellInterface(cellOfChildIndex(index));
    }
    // Compares only with cells already made, so a search creates none. A cell made for a longer
    // month gives -1 while its row is not shown.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int index = 0; index < kCellCount; ++index) {
            const QAccessible::Id id = cellIds[static_cast<std::size_t>(index)];
            if (id != 0 && QAccessible::accessibleInterface(id) == child) {
                return index < childCount() ? index : -1;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = calendar()->mapFromGlobal(QPoint(x, y));
        // The leading :: reaches the grid's function, which the member cellAt would otherwise
        // hide.
        const std::optional<GridCell> cell =
            ::cellAt(gridMetrics(calendar()->size(), calendar()->gridLineWidth()), local);
        // Places below the month's last week count as no child. Row 0 passes, so a point over a
        // heading finds its header cell.
        if (!cell || cell->row > calendar()->weekRowsShown()) {
            return nullptr;
        }
        return cellInterface(*cell);
    }
    QAccessibleInterface* focusChild() const override {
        return calendar()->hasFocus() ? cellInterface(calendar()->selectedCell()) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= kGridColumns) {
            return nullptr;
        }
        // Skips the heading row: table row 0, column 3 is grid row 1, which is child 10.
        return cellInterface({column, row + 1});
    }
    int selectedCellCount() const override { return 1; }
    QList<QAccessibleInterface*> selectedCells() const override {
        return {cellInterface(calendar()->selectedCell())};
    }
    QString columnDescription(int column) const override {
        return headingName(column, calendar()->startOfWeek());
    }
    QString rowDescription(int /*row*/) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return kGridColumns; }
    int rowCount() const override { return calendar()->weekRowsShown(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int /*column*/) const override { return false; }
    bool isRowSelected(int /*row*/) const override { return false; }
    bool selectRow(int /*row*/) override { return false; }
    bool selectColumn(int /*column*/) override { return false; }
    bool unselectRow(int /*row*/) override { return false; }
    bool unselectColumn(int /*column*/) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* /*event*/) override {}

    // Cells are made once per place in the grid and keep their ids, so a reader's
    // reference to a cell stays good when the shown month changes.
    QAccessibleInterface* cellInterface(GridCell cell) const {
        // Taken by reference so that the new id is stored in the array. The index is not checked,
        // so callers must pass a cell within the grid.
        QAccessible::Id& id = cellIds[static_cast<std::size_t>(childIndexOf(cell))];
        if (id == 0) {
            id = QAccessible::registerAccessibleInterface(
                new CalendarCellAccessible(calendar(), cell));
        }
        return QAccessible::accessibleInterface(id);
    }

private:
    // Indexed by child index, 0 until the cell is first asked for. Mutable because the const
    // queries create cells on demand.
    mutable std::array<QAccessible::Id, kCellCount> cellIds{};
};

// Returning nullptr leaves objects of other classes to Qt's other handlers. The qobject_cast is
// what makes the static_cast in the table's calendar() hold.
QAccessibleInterface* calendarFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("MonthCalendar")) {
        if (auto* calendar = qobject_cast<MonthCalendar*>(object)) {
            return new MonthCalendarAccessible(calendar);
        }
    }
    return nullptr;
}

int selectedChildIndex(const MonthCalendar& calendar) {
    return childIndexOf(calendar.selectedCell());
}

} // namespace

void installMonthCalendarAccessibility() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(calendarFactory); });
}

QString spokenDate(TDateTime date) {
    const DateParts parts = decodeDate(date);
    return longDayName(dayOfWeek(date)) + QLatin1Char(' ') + QString::number(parts.day) +
           QLatin1Char(' ') + longMonthName(parts.month) + QLatin1Char(' ') +
           QString::number(parts.year);
}

void announceCalendarSelection(MonthCalendar& calendar, GridCell previous, bool monthChanged) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&calendar);
    // The old place matters only within the same month: after a new layout it may hold another day
    // or none, and the reset below covers that. A place equal to the selected one has not been
    // left.
    if (!monthChanged && previous != calendar.selectedCell()) {
        if (QAccessibleInterface* left = table->child(childIndexOf(previous))) {
            // These flags say which states changed, not their new values. A reader asks the cell's
            // state() for those.
            QAccessible::State changed;
            changed.selected = true;
            changed.focused = calendar.hasFocus();
            QAccessibleStateChangeEvent unselected(left, changed);
            QAccessible::updateAccessibility(&unselected);
        }
    }
    if (monthChanged) {
        // Sent before the selection, so that a reader can drop the old month's cells before it
        // reads the new day. The name event follows because the table's default name contains the
        // month and year.
        QAccessibleTableModelChangeEvent reset(&calendar,
                                               QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&reset);
        QAccessibleEvent renamed(&calendar, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
    const int index = selectedChildIndex(calendar);
    QAccessibleEvent selection(&calendar, QAccessible::Selection);
    // Cells have no object to send from, so the event goes out for the calendar and the index
    // points it at the day cell.
    selection.setChild(index);
    QAccessible::updateAccessibility(&selection);
    // A focus event for a control without the keyboard focus would move the reader away
    // from where the user types; the selection event above still tells of the new day.
    if (calendar.hasFocus()) {
        announceCalendarFocus(calendar);
    }
}

void announceCalendarFocus(MonthCalendar& calendar) {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleEvent focus(&calendar, QAccessible::Focus);
    focus.setChild(selectedChildIndex(calendar));
    QAccessible::updateAccessibility(&focus);
}
