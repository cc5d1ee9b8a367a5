#pragma once
// The layout of one month in the calendar's 7 x 7 grid: row 0 holds the day names, rows 1
// to 6 the weeks, the first column being the weekday chosen by startOfWeek (0 = Sunday ..
// 6 = Saturday). Plain functions, so the rules are tested without a widget.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <optional>

constexpr int kGridColumns = 7;
constexpr int kGridRows = 7;
constexpr int kWeekRows = 6;

struct GridCell {
    int column;
    int row;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

struct MonthLayout {
    // The day number of column 0 of row 1; 1 or less.
    int offset = 1;
    int days = 0;
};

using WeekRows = std::array<std::array<int, kGridColumns>, kWeekRows>;

// An invalid month gives a layout without days.
MonthLayout layoutMonth(int year, int month, int startOfWeek);
// 0 for the heading row, an empty cell or a cell outside the grid.
int dayInCell(const MonthLayout& layout, GridCell cell);
// Rows 1..6 by index 0..5; 0 marks an empty cell.
WeekRows weekRows(const MonthLayout& layout);
// The cell of a day of the month; nullopt for a day the month lacks.
std::optional<GridCell> cellOfDay(const MonthLayout& layout, int day);
QString headingName(int column, int startOfWeek);

struct GridMetrics {
    int columnWidth;
    int rowHeight;
    int lineWidth;
};

// Seven columns and rows with a grid line between each pair fill the client area; what the
// divisions leave over stays empty at the right and the bottom.
GridMetrics gridMetrics(QSize clientSize, int lineWidth);
QRect cellRect(const GridMetrics& metrics, GridCell cell);
// The cell under a point; a grid line belongs to the cell before it. nullopt outside the
// grid.
std::optional<GridCell> cellAt(const GridMetrics& metrics, QPoint point);
