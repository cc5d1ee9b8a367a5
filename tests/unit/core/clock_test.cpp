/*
 * Checks that a scoped clock replaces the current time while it lives, and that QDateTime values
 * convert to day numbers whose fraction is the time of day.
 */
#include "core/clock.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Clock, ScopedClocksNestAndRestore) {
    // The two times differ in both day and fraction, so a wrong clock shows in either reading;
    // 0.25 is six in the morning.
    const double outer = encodeDate(2000, 11, 5) + encodeTime(13, 5, 5, 0);
    const double inner = encodeDate(2001, 1, 31) + 0.25;
    {
        ScopedClock first(outer);
        EXPECT_EQ(currentDateTime(), outer);
        {
            ScopedClock second(inner);
            EXPECT_EQ(currentDateTime(), inner);
            EXPECT_EQ(currentDate(), encodeDate(2001, 1, 31));
        }
        EXPECT_EQ(currentDateTime(), outer);
        EXPECT_EQ(currentDate(), encodeDate(2000, 11, 5));
    }
    // Back on the system clock.
    const double system = fromQDateTime(QDateTime::currentDateTime());
    // One twenty-fourth of a day is an hour, ample for the moment between the two readings.
    EXPECT_LT(std::fabs(currentDateTime() - system), 1.0 / 24);
    EXPECT_EQ(currentDate(), std::floor(currentDateTime()));
}

TEST(Clock, ConvertsQDateTime) {
    const struct {
        const char* name;
        QDateTime from;
        double expected;
    } cases[] = {
        {"afternoon", QDateTime(QDate(2000, 11, 5), QTime(13, 5, 5)),
         encodeDate(2000, 11, 5) + encodeTime(13, 5, 5, 0)},
        {"midnight", QDateTime(QDate(1, 1, 1), QTime(0, 0)), 1},
        {"milliseconds", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)),
         encodeDate(9999, 12, 31) + encodeTime(23, 59, 59, 999)},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(fromQDateTime(c.from), c.expected) << c.name;
    }
    // A null value and years on either side of the supported range must throw; year 9999 still
    // converts above.
    EXPECT_THROW(fromQDateTime(QDateTime()), DateEncodeError);
    EXPECT_THROW(fromQDateTime(QDateTime(QDate(10000, 1, 1), QTime(0, 0))), DateEncodeError);
    EXPECT_THROW(fromQDateTime(QDateTime(QDate(-1, 1, 1), QTime(0, 0))), DateEncodeError);
}

} // namespace
