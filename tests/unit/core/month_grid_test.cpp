/*
 * Checks how a month's days are placed in a grid of seven columns, and how that grid is mapped to
 * pixels. layoutMonth works out the layout from year, month and first weekday, and weekRows,
 * cellOfDay and dayInCell read from it. A cell is written column first, then row; row 0 holds the
 * headings, so days lie in rows 1 to 6. gridMetrics divides a client area into cells, from which
 * cellRect goes to pixels and cellAt comes back.
 */
#include "core/month_grid.h"

#include "core/date_time.h"

#include <gtest/gtest.h>

namespace {

// The week's first day counts from 0 for Sunday to 6 for Saturday, one less than the number
// dayOfWeek gives.
constexpr int kMondayFirst = 1;
constexpr int kSundayFirst = 0;

struct LayoutCase {
    const char* name;
    int year;
    int month;
    int startOfWeek;
    // A zero stands for a cell without a day.
    WeekRows rows;
};

TEST(MonthGrid, WeekRowsOfAMonth) {
    // The leading zeros are the distance from the first column to the weekday of day 1. November
    // 2000 starts on a Wednesday, two columns after Monday. December 2001 has 5 blanks + 31 days =
    // 36 cells, one more than five rows hold, so the 31st needs row six. February 2015 has no
    // blanks and 28 days, exactly four rows.
    const LayoutCase cases[] = {
        {"November 2000 starts on a Wednesday",
         2000,
         11,
         kMondayFirst,
         {{{0, 0, 1, 2, 3, 4, 5},
           {6, 7, 8, 9, 10, 11, 12},
           {13, 14, 15, 16, 17, 18, 19},
           {20, 21, 22, 23, 24, 25, 26},
           {27, 28, 29, 30, 0, 0, 0},
           {0, 0, 0, 0, 0, 0, 0}}}},
        {"January 2001 starts on a Monday",
         2001,
         1,
         kMondayFirst,
         {{{1, 2, 3, 4, 5, 6, 7},
           {8, 9, 10, 11, 12, 13, 14},
           {15, 16, 17, 18, 19, 20, 21},
           {22, 23, 24, 25, 26, 27, 28},
           {29, 30, 31, 0, 0, 0, 0},
           {0, 0, 0, 0, 0, 0, 0}}}},
        {"April 2001 starts on a Sunday, alone in row 1",
         2001,
         4,
         kMondayFirst,
         {{{0, 0, 0, 0, 0, 0, 1},
           {2, 3, 4, 5, 6, 7, 8},
           {9, 10, 11, 12, 13, 14, 15},
           {16, 17, 18, 19, 20, 21, 22},
           {23, 24, 25, 26, 27, 28, 29},
           {30, 0, 0, 0, 0, 0, 0}}}},
        {"December 2001 needs all six rows",
         2001,
         12,
         kMondayFirst,
         {{{0, 0, 0, 0, 0, 1, 2},
           {3, 4, 5, 6, 7, 8, 9},
           {10, 11, 12, 13, 14, 15, 16},
           {17, 18, 19, 20, 21, 22, 23},
           {24, 25, 26, 27, 28, 29, 30},
           {31, 0, 0, 0, 0, 0, 0}}}},
        {"February 2015 fills four rows when Sunday comes first",
         2015,
         2,
         kSundayFirst,
         {{{1, 2, 3, 4, 5, 6, 7},
           {8, 9, 10, 11, 12, 13, 14},
           {15, 16, 17, 18, 19, 20, 21},
           {22, 23, 24, 25, 26, 27, 28},
           {0, 0, 0, 0, 0, 0, 0},
           {0, 0, 0, 0, 0, 0, 0}}}},
        {"no month", 2000, 13, kMondayFirst, {}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Month 13 gives a grid of zeros, written as {} in the table, and no exception.
        EXPECT_EQ(weekRows(layoutMonth(c.year, c.month, c.startOfWeek)), c.rows);
    }
}

// Day 1 sits under its own weekday and every day maps to one cell and back, for every
// first column of the week.
TEST(MonthGrid, DaysAndCellsCorrespond) {
    for (int startOfWeek = 0; startOfWeek <= 6; ++startOfWeek) {
        for (int month = 1; month <= 12; ++month) {
            // 2024 is a leap year, so a February of 29 days is covered too.
            const MonthLayout layout = layoutMonth(2024, month, startOfWeek);
            ASSERT_EQ(layout.days, daysInMonth(2024, month));
            const auto first = cellOfDay(layout, 1);
            // Reading an empty optional is undefined behaviour, so the test has to stop here when
            // there is no cell.
            ASSERT_TRUE(first.has_value());
            EXPECT_EQ(first->row, 1);
            // Ties the column to the calendar: the heading above day 1 must be the weekday name
            // worked out from the encoded date.
            EXPECT_EQ(headingName(first->column, startOfWeek),
                      shortDayName(dayOfWeek(encodeDate(2024, month, 1))));
            for (int day = 1; day <= layout.days; ++day) {
                const auto cell = cellOfDay(layout, day);
                ASSERT_TRUE(cell.has_value());
                EXPECT_GE(cell->row, 1);
                EXPECT_LE(cell->row, kWeekRows);
                EXPECT_EQ(dayInCell(layout, *cell), day);
            }
            // The days on either side of the month, 0 and days + 1, have no cell.
            EXPECT_FALSE(cellOfDay(layout, 0).has_value());
            EXPECT_FALSE(cellOfDay(layout, layout.days + 1).has_value());
        }
    }
}

TEST(MonthGrid, CellsOfNovember2000) {
    const MonthLayout layout = layoutMonth(2000, 11, kMondayFirst);
    // Day 30 comes after 2 blanks and 29 days, so its index is 31 = 4 * 7 + 3: column 3 of the
    // fifth week row. Headings, blanks and cells off the grid all answer 0.
    const struct {
        const char* name;
        GridCell cell;
        int day;
    } cases[] = {
        {"day 1 under Wed", {2, 1}, 1},   {"day 5 under Sun", {6, 1}, 5},
        {"day 30 under Thu", {3, 5}, 30}, {"heading row", {3, 0}, 0},
        {"before day 1", {0, 1}, 0},      {"after day 30", {4, 5}, 0},
        {"left of the grid", {-1, 2}, 0}, {"below the grid", {0, 7}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dayInCell(layout, c.cell), c.day) << c.name;
    }
}

TEST(MonthGrid, HeadingNames) {
    // A week starting on 6 wraps round: column 1 is (6 + 1) % 7 = 0, Sunday.
    const struct {
        int startOfWeek;
        const char* names[7];
    } cases[] = {
        {kMondayFirst, {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
        {kSundayFirst, {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}},
        {6, {"Sat", "Sun", "Mon", "Tue", "Wed", "Thu", "Fri"}},
    };
    for (const auto& c : cases) {
        for (int column = 0; column < kGridColumns; ++column) {
            EXPECT_EQ(headingName(column, c.startOfWeek).toStdString(), c.names[column])
                << "start " << c.startOfWeek << ", column " << column;
        }
    }
}

TEST(GridMetrics, SizesFromTheClientArea) {
    // Seven cells share a side with six lines of one pixel: (223 - 6) / 7 = 31 and (173 - 6) / 7 =
    // 23, rounded down. One pixel less than an exact fit costs each cell a pixel, and an area
    // smaller than its lines gives 0, not a negative size.
    const struct {
        const char* name;
        QSize client;
        int columnWidth;
        int rowHeight;
    } cases[] = {
        {"the form's size", {223, 173}, 31, 23},
        {"exact fit", {7 * 10 + 6, 7 * 5 + 6}, 10, 5},
        {"one pixel short", {7 * 10 + 5, 7 * 5 + 5}, 9, 4},
        {"too small", {3, 2}, 0, 0},
    };
    for (const auto& c : cases) {
        const GridMetrics metrics = gridMetrics(c.client, 1);
        EXPECT_EQ(metrics.columnWidth, c.columnWidth) << c.name;
        EXPECT_EQ(metrics.rowHeight, c.rowHeight) << c.name;
    }
    const GridMetrics metrics = gridMetrics({223, 173}, 1);
    EXPECT_EQ(cellRect(metrics, {0, 0}), QRect(0, 0, 31, 23));
    // Cells repeat every 31 + 1 = 32 pixels across and 23 + 1 = 24 down, so cell 6 starts at 6 *
    // 32 = 192 and 6 * 24 = 144.
    EXPECT_EQ(cellRect(metrics, {6, 6}), QRect(192, 144, 31, 23));
}

TEST(GridMetrics, CellUnderAPoint) {
    // 31 x 23 cells; 167 of the 173 rows of pixels are grid, the rest is left over.
    const GridMetrics metrics = gridMetrics({223, 173}, 1);
    // With steps of 32 and 24, x = 31 is still in column 0 and x = 32 starts column 1. Division
    // alone is not enough at the edges: 167 / 24 is 6 although the grid ends at pixel 166, and -1
    // / 32 is 0 in C++.
    const struct {
        const char* name;
        QPoint point;
        std::optional<GridCell> cell;
    } cases[] = {
        {"top left", {0, 0}, GridCell{0, 0}},
        {"last pixel of the first cell", {30, 22}, GridCell{0, 0}},
        {"grid line belongs to the cell before", {31, 23}, GridCell{0, 0}},
        {"first pixel of the next cell", {32, 24}, GridCell{1, 1}},
        {"bottom right cell", {222, 166}, GridCell{6, 6}},
        {"left over at the bottom", {100, 167}, std::nullopt},
        {"outside to the right", {223, 10}, std::nullopt},
        {"negative", {-1, 10}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto cell = cellAt(metrics, c.point);
        EXPECT_EQ(cell.has_value(), c.cell.has_value()) << c.name;
        // The cells are compared only when both exist; a mismatch in presence is already reported
        // above.
        if (cell && c.cell) {
            EXPECT_EQ(*cell, *c.cell) << c.name;
        }
    }
    // Cells without any size contain no point, not even the origin.
    EXPECT_FALSE(cellAt(gridMetrics({0, 0}, 1), {0, 0}).has_value());
}

} // namespace
