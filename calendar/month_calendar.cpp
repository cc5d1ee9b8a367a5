/*
 * Keeps one date and draws its month as a grid under a row of weekday headings. Setters, clicks
 * and arrow keys all end in a write of the date; dateChanged() then derives layout and selection
 * from it, repaints and announces, and change() is emitted after that. While the mouse button is
 * held the highlighted cell may run ahead of the date, which is written on release.
 */
#include "calendar/month_calendar.h"

#include "calendar/month_calendar_accessible.h"
#include "core/clock.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

MonthCalendar::MonthCalendar(QWidget* parent) : QWidget(parent), date(currentDate()) {
    installMonthCalendarAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Button);
    setForegroundRole(QPalette::WindowText);
    // Fills in layout and selection before the first paint; the starting date emits no change().
    dateChanged();
}

// An invalid value is refused before any state is touched. A valid one is stored and change()
// emitted even when the date stays the same, unlike in setYear(), setMonth() and setDay().
void MonthCalendar::setSelectedDate(TDateTime value) {
    if (!isValidDate(value)) {
        throw DateEncodeError();
    }
    date = value;
    dateChanged();
    emit change();
}

int MonthCalendar::year() const {
    return decodeDate(date).year;
}
int MonthCalendar::month() const {
    return decodeDate(date).month;
}
int MonthCalendar::day() const {
    return decodeDate(date).day;
}

void MonthCalendar::setYear(int v) {
    writeElement(Element::Year, v);
}
void MonthCalendar::setMonth(int v) {
    writeElement(Element::Month, v);
}
void MonthCalendar::setDay(int v) {
    writeElement(Element::Day, v);
}

// A value that is not positive, equals the present one or exceeds the month or day range returns
// without a signal. The rest is encoded before date is assigned: from 31 January, setMonth(2)
// passes the range check, encodeDate() throws on 31 February, and date and selection stay as they
// were.
void MonthCalendar::writeElement(Element element, int v) {
    // A pick list with nothing chosen ends here: index -1 plus one, or a blank year text, gives 0.
    if (v <= 0) {
        return;
    }
    DateParts parts = decodeDate(date);
    switch (element) {
    case Element::Year:
        if (v == parts.year) {
            return;
        }
        parts.year = v;
        break;
    case Element::Month:
        if (v > 12 || v == parts.month) {
            return;
        }
        parts.month = v;
        break;
    case Element::Day:
        // The limit is that of the month shown, so 31 in April is ignored, not thrown on.
        if (v > daysInMonth(parts.year, parts.month) || v == parts.day) {
            return;
        }
        parts.day = v;
        break;
    }
    // The day is kept as it is, not cut to the new month: a missing date is refused here.
    date = encodeDate(parts.year, parts.month, parts.day);
    currentDateFlag = false;
    dateChanged();
    emit change();
}

void MonthCalendar::setStartOfWeek(int value) {
    if (value < 0 || value > 6 || value == firstWeekday) {
        return;
    }
    firstWeekday = value;
    // The date is the same and only its cell moves, so change() is not emitted.
    dateChanged();
}

void MonthCalendar::dateChanged() {
    const DateParts parts = decodeDate(date);
    // Clicks and keys move the drawn selection before the day is written; the cell left
    // is the one the reader was last told of.
    const GridCell previous = announcedCell;
    // Gives each month its own number: December 2024 is 24300, January 2025 is 24301.
    const int shownMonth = parts.year * 12 + parts.month;
    const MonthLayout previousLayout = layout;
    layout = layoutMonth(parts.year, parts.month, firstWeekday);
    selection = cellOfDay(layout, parts.day).value_or(GridCell{0, 1});
    update();
    // A new start of the week shifts the days to other cells within the same month, so the layouts
    // are compared as well.
    const bool monthChanged = shownMonth != laidOutMonth ||
                              previousLayout.offset != layout.offset ||
                              previousLayout.days != layout.days;
    laidOutMonth = shownMonth;
    announcedCell = selection;
    announceCalendarSelection(*this, previous, monthChanged);
}

QRect MonthCalendar::cellArea(GridCell cell) const {
    return cellRect(metrics(), cell);
}

int MonthCalendar::weekRowsShown() const {
    const std::optional<GridCell> last = cellOfDay(layout, layout.days);
    // Row 0 holds the headings, so the last day's row is also the number of week rows: row 5 means
    // five.
    return last ? last->row : 0;
}

void MonthCalendar::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Qt tells of the calendar's own focus after this handler; the selected cell's focus
    // follows it, so the reader ends on the day.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The call is queued, so the focus may have moved on by the time it runs.
            if (hasFocus()) {
                announceCalendarFocus(*this);
            }
        },
        Qt::QueuedConnection);
}

GridMetrics MonthCalendar::metrics() const {
    return gridMetrics(size(), gridLineWidth());
}

// Headings and blank cells yield nothing, so the mouse handlers can select only real days.
std::optional<GridCell> MonthCalendar::dayCellAt(QPoint point) const {
    const std::optional<GridCell> cell = cellAt(metrics(), point);
    if (!cell || dayInCell(layout, *cell) == 0) {
        return std::nullopt;
    }
    return cell;
}

QSize MonthCalendar::sizeHint() const {
    const QFontMetrics font = fontMetrics();
    const int column = font.horizontalAdvance(QStringLiteral("Wed")) + 12;
    const int row = font.height() + 8;
    const int line = gridLineWidth();
    return {kGridColumns * column + (kGridColumns - 1) * line,
            kGridRows * row + (kGridRows - 1) * line};
}

void MonthCalendar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const GridMetrics grid = metrics();
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(backgroundRole()));
    // Cells are drawn over a field of the line colour; the gaps left between them are the
    // grid lines.
    const QRect lastCell = cellRect(grid, {kGridColumns - 1, kGridRows - 1});
    painter.fillRect(QRect(QPoint(0, 0), lastCell.bottomRight()), colours.color(QPalette::Dark));

    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            const GridCell cell{column, row};
            const QRect area = cellRect(grid, cell);
            QColor fill = colours.color(backgroundRole());
            QColor text = colours.color(foregroundRole());
            QString caption;
            if (row == 0) {
                fill = colours.color(QPalette::Button);
                caption = headingName(column, firstWeekday);
            } else if (const int dayNumber = dayInCell(layout, cell); dayNumber != 0) {
                caption = QString::number(dayNumber);
                if (cell == selection) {
                    fill = colours.color(QPalette::Highlight);
                    text = colours.color(QPalette::HighlightedText);
                }
            }
            // Blank cells are filled too, or the line colour beneath would show through.
            painter.fillRect(area, fill);
            if (!caption.isEmpty()) {
                painter.setPen(text);
                painter.drawText(area, Qt::AlignCenter, caption);
            }
        }
    }

    // Drawn last, so that no cell's fill covers the frame.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = cellRect(grid, selection);
        focus.backgroundColor = colours.color(QPalette::Highlight);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void MonthCalendar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const std::optional<GridCell> cell = dayCellAt(event->position().toPoint());
    // Only a press on a day starts a drag; the date itself waits for the release.
    tracking = cell.has_value();
    if (tracking && *cell != selection) {
        selection = *cell;
        update();
    }
}

void MonthCalendar::mouseMoveEvent(QMouseEvent* event) {
    if (!tracking || !(event->buttons() & Qt::LeftButton)) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const std::optional<GridCell> cell = dayCellAt(event->position().toPoint());
    // Off the days, the last day passed stays selected, and a release there picks it.
    if (cell && *cell != selection) {
        selection = *cell;
        update();
    }
}

// If the drag ends on the date's own day, setDay() returns early and no change() is emitted.
void MonthCalendar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !tracking) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    tracking = false;
    // A day of the shown month always exists, so this write cannot throw.
    setDay(dayInCell(layout, selection));
}

void MonthCalendar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The second press of a double click selects nothing; its release writes nothing.
    tracking = false;
    // When the first click hit a day, its release has already written it, so a receiver finds that
    // date selected.
    emit dblClick();
}

void MonthCalendar::keyPressEvent(QKeyEvent* event) {
    // Works on a copy, so a refused move leaves the selection alone. Columns do not wrap: Left
    // from column 0 gives -1, which holds no day.
    GridCell target = selection;
    switch (event->key()) {
    case Qt::Key_Left:
        --target.column;
        break;
    case Qt::Key_Right:
        ++target.column;
        break;
    case Qt::Key_Up:
        --target.row;
        break;
    case Qt::Key_Down:
        ++target.row;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // A move off the month's days (an edge, the heading row, an empty cell) is refused.
    const int dayNumber = dayInCell(layout, target);
    if (dayNumber == 0) {
        return;
    }
    selection = target;
    update();
    setDay(dayNumber);
}
