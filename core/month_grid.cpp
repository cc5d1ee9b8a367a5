/*
 * Reduces a month to an offset and a number of days, from which arithmetic alone finds the day in
 * a cell or the cell of a day. The metrics do the same for pixels: gridMetrics sizes the cells,
 * then cellRect and cellAt convert between cells and coordinates. Nothing here keeps state.
 */
#include "core/month_grid.h"

#include "core/date_time.h"

#include <algorithm>

MonthLayout layoutMonth(int year, int month, int startOfWeek) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        return {};
    }
    const int firstWeekday = dayOfWeek(encodeDate(year, month, 1));
    // With weeks from Sunday (0) and a month starting on a Wednesday (4) this gives 2 - 4 = -2, so
    // column 3 of row 1 holds day 1.
    int offset = 2 - (firstWeekday - startOfWeek + 7) % 7;
    // Day 1 in the last column still belongs to row 1.
    if (offset == 2) {
        offset = -5;
    }
    return {offset, daysInMonth(year, month)};
}

int dayInCell(const MonthLayout& layout, GridCell cell) {
    if (cell.column < 0 || cell.column >= kGridColumns || cell.row < 1 || cell.row > kWeekRows) {
        return 0;
    }
    const int day = layout.offset + cell.column + kGridColumns * (cell.row - 1);
    return day >= 1 && day <= layout.days ? day : 0;
}

WeekRows weekRows(const MonthLayout& layout) {
    WeekRows rows{};
    for (int row = 1; row <= kWeekRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            rows[static_cast<size_t>(row - 1)][static_cast<size_t>(column)] =
                dayInCell(layout, {column, row});
        }
    }
    return rows;
}

std::optional<GridCell> cellOfDay(const MonthLayout& layout, int day) {
    if (day < 1 || day > layout.days) {
        return std::nullopt;
    }
    // Not negative, as layoutMonth keeps offset at 1 or less. With offset -2, day 5 gives 7:
    // column 0 of row 2.
    const int index = day - layout.offset;
    return GridCell{index % kGridColumns, index / kGridColumns + 1};
}

QString headingName(int column, int startOfWeek) {
    return shortDayName((startOfWeek + column) % kGridColumns + 1);
}

GridMetrics gridMetrics(QSize clientSize, int lineWidth) {
    // Clamped so a client area narrower than its six lines gives 0, not a negative size.
    return {std::max(0, (clientSize.width() - (kGridColumns - 1) * lineWidth) / kGridColumns),
            std::max(0, (clientSize.height() - (kGridRows - 1) * lineWidth) / kGridRows),
            lineWidth};
}

QRect cellRect(const GridMetrics& metrics, GridCell cell) {
    return {cell.column * (metrics.columnWidth + metrics.lineWidth),
            cell.row * (metrics.rowHeight + metrics.lineWidth), metrics.columnWidth,
            metrics.rowHeight};
}

std::optional<GridCell> cellAt(const GridMetrics& metrics, QPoint point) {
    const int columnPitch = metrics.columnWidth + metrics.lineWidth;
    const int rowPitch = metrics.rowHeight + metrics.lineWidth;
    // No line follows the last column, hence one line width less than seven pitches.
    const int gridWidth = kGridColumns * columnPitch - metrics.lineWidth;
    const int gridHeight = kGridRows * rowPitch - metrics.lineWidth;
    if (metrics.columnWidth <= 0 || metrics.rowHeight <= 0 || point.x() < 0 || point.y() < 0 ||
        point.x() >= gridWidth || point.y() >= gridHeight) {
        return std::nullopt;
    }
    return GridCell{point.x() / columnPitch, point.y() / rowPitch};
}
