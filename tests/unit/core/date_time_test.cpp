/*
 * Checks the calendar arithmetic, the field ranges and the text formatting of the date functions.
 * A date travels as a double: the whole part counts days, with 1 January of year 1 as day 1, and
 * the fraction is the time of day. Tables of cases are run through the functions, and the case's
 * name or value goes into the failure message. Encoding throws on fields that name no date or
 * time, while decoding a value outside the calendar returns zeros. The formatting tests build
 * their values with encodeDate and encodeTime, so a fault in those shows up there as well.
 */
#include "core/date_time.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One millisecond as a fraction of a day: 24 * 60 * 60 * 1000 = 86400000.
constexpr double kMsec = 1.0 / 86400000.0;

struct DateCase {
    const char* name;
    int year;
    int month;
    int day;
    double value;
};

TEST(DateEncoding, KnownDaysEncodeAndDecode) {
    // Whole day numbers are exact in a double, so EXPECT_EQ needs no tolerance. From 30 December
    // 1899 to 1 March 1900 is 1 + 31 + 28 + 1 = 61 days, and 693594 + 61 = 693655; a leap day in
    // 1900 would make it 693656.
    const DateCase cases[] = {
        {"first day", 1, 1, 1, 1},
        {"end of the first year", 1, 12, 31, 365},
        {"the classic day zero", 1899, 12, 30, 693594},
        {"century leap day", 2000, 2, 29, 730179},
        {"day after a skipped leap day", 1900, 3, 1, 693655},
        {"last day", 9999, 12, 31, 3652059},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeDate(c.year, c.month, c.day), c.value);
        const DateParts parts = decodeDate(c.value);
        EXPECT_EQ(parts.year, c.year);
        EXPECT_EQ(parts.month, c.month);
        EXPECT_EQ(parts.day, c.day);
    }
}

// QDate counts the same proleptic Gregorian calendar, so every day must agree with it.
TEST(DateEncoding, EveryDayAgreesWithQDate) {
    // Adding this offset to day 1 gives the Julian day of 1 January of year 1, so both counts run
    // in step from there.
    const qint64 julianDayBeforeDayOne = QDate(1, 1, 1).toJulianDay() - 1;
    for (int day = 1; day <= 3652059; ++day) {
        const QDate reference = QDate::fromJulianDay(day + julianDayBeforeDayOne);
        const DateParts parts = decodeDate(day);
        // QDate numbers Monday 1 to Sunday 7, dayOfWeek Sunday 1 to Saturday 7: 7 % 7 + 1 = 1 for
        // Sunday and 1 % 7 + 1 = 2 for Monday. FAIL leaves the test at the first mismatch, which
        // keeps a systematic error from printing millions of messages.
        if (parts.year != reference.year() || parts.month != reference.month() ||
            parts.day != reference.day() || encodeDate(parts.year, parts.month, parts.day) != day ||
            dayOfWeek(day) != reference.dayOfWeek() % 7 + 1) {
            FAIL() << "day " << day << " decodes to " << parts.year << "-" << parts.month << "-"
                   << parts.day << ", weekday " << dayOfWeek(day);
        }
    }
}

TEST(DateEncoding, MissingDatesAreRefused) {
    const struct {
        const char* name;
        int year, month, day;
    } cases[] = {
        {"29 February of a common year", 2001, 2, 29},
        {"29 February of a century that is not leap", 1900, 2, 29},
        {"month 13", 2000, 13, 1},
        {"month 0", 2000, 0, 1},
        {"day 0", 2000, 1, 0},
        {"31 April", 2000, 4, 31},
        {"year 0", 0, 1, 1},
        {"year 10000", 10000, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            encodeDate(c.year, c.month, c.day);
            // Reached only if encodeDate did not throw. An exception of another type passes the
            // handler below and is reported by the test framework.
            ADD_FAILURE() << "accepted";
        } catch (const DateEncodeError& error) {
            // The message is compared word for word, so rewording it breaks this test.
            EXPECT_STREQ(error.what(), "Invalid argument to date encode");
        }
    }
}

TEST(DateEncoding, LeapYears) {
    // 1900 divides by 100 but not by 400 and is a common year; 2000 and 2400 divide by 400 and are
    // leap years.
    const struct {
        int year;
        bool leap;
    } cases[] = {{1996, true}, {1900, false}, {2000, true}, {2001, false}, {2400, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(isLeapYear(c.year), c.leap) << c.year;
        EXPECT_EQ(daysInMonth(c.year, 2), c.leap ? 29 : 28) << c.year;
    }
    // A month outside 1 to 12 has zero days here; it does not throw as encodeDate does.
    EXPECT_EQ(daysInMonth(2000, 0), 0);
    EXPECT_EQ(daysInMonth(2000, 13), 0);
}

TEST(DateDecoding, TimeOfDayRoundsToTheMillisecond) {
    const double day = encodeDate(2000, 11, 5);
    // At 0.4 ms before midnight the time rounds up to 00:00:00.000, so the date has to move on to
    // the 6th with it. If only the time were rounded, the result would be midnight of the 5th,
    // almost a day early.
    const struct {
        const char* name;
        double value;
        int dayOfMonth;
        TimeParts time;
    } cases[] = {
        {"afternoon", day + encodeTime(13, 5, 5, 0), 5, {13, 5, 5, 0}},
        {"last millisecond", day + encodeTime(23, 59, 59, 999), 5, {23, 59, 59, 999}},
        {"under half a millisecond before midnight", day + 1 - 0.4 * kMsec, 6, {0, 0, 0, 0}},
        {"midnight", day, 5, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeDate(c.value).day, c.dayOfMonth);
        const TimeParts time = decodeTime(c.value);
        EXPECT_EQ(time.hour, c.time.hour);
        EXPECT_EQ(time.minute, c.time.minute);
        EXPECT_EQ(time.second, c.time.second);
        EXPECT_EQ(time.msec, c.time.msec);
    }
}

TEST(DateDecoding, ValuesOutsideTheCalendarGiveNoDate) {
    // 0 and 3652060 are the nearest whole days outside the range. 1e300, NaN and infinity fit no
    // integer type, so they have to be turned away before any conversion; NaN also compares false
    // with both bounds.
    const double cases[] = {0,
                            -1,
                            3652060,
                            1e300,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
    for (const double value : cases) {
        const DateParts parts = decodeDate(value);
        EXPECT_EQ(parts.year, 0) << value;
        EXPECT_EQ(parts.month, 0) << value;
        EXPECT_EQ(parts.day, 0) << value;
        EXPECT_FALSE(isValidDate(value)) << value;
        EXPECT_EQ(dayOfWeek(value), 0) << value;
    }
}

TEST(TimeEncoding, OutOfRangeFieldsAreRefused) {
    // Each row puts a single field just past its range, so the other fields cannot be the cause of
    // the throw.
    const int cases[][4] = {
        {24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}, {-1, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_THROW(encodeTime(c[0], c[1], c[2], c[3]), TimeEncodeError) << c[0] << c[1] << c[2];
    }
    // Twelve of 24 hours is exactly one half, which binary holds without rounding.
    EXPECT_EQ(encodeTime(12, 0, 0, 0), 0.5);
}

TEST(DayNames, WeekdaysAndNames) {
    EXPECT_EQ(dayOfWeek(encodeDate(2000, 11, 1)), 4); // a Wednesday
    // The fraction does not count: 18:00 on a Sunday is still weekday 1.
    EXPECT_EQ(dayOfWeek(encodeDate(2000, 11, 5) + 0.75), 1);
    EXPECT_EQ(dayOfWeek(1), 2); // 1 January of year 1 is a Monday
    // The same number goes to both functions. 8, 11 and 12 are months but not weekdays, and 0 and
    // 13 are neither; a number out of range gives an empty string.
    const struct {
        int number;
        const char* day;
        const char* month;
    } cases[] = {{0, "", ""},       {1, "Sun", "January"}, {4, "Wed", "April"},  {7, "Sat", "July"},
                 {8, "", "August"}, {11, "", "November"},  {12, "", "December"}, {13, "", ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(shortDayName(c.number).toStdString(), c.day) << c.number;
        EXPECT_EQ(longMonthName(c.number).toStdString(), c.month) << c.number;
    }
}

TEST(DateFormatting, Patterns) {
    const double nov5 = encodeDate(2000, 11, 5);
    // "mm" is the month unless an hour field came before it, even with text between: "dd mm" at
    // 13:07 gives "05 11", while "hh - mm" at 01:07 gives "01 - 07". A colon in the pattern is
    // replaced by the separator passed in.
    const struct {
        const char* name;
        const char* pattern;
        double value;
        char separator;
        const char* expected;
    } cases[] = {
        {"date heading", "[yyyy-mmmm-dd]", nov5 + 0.6, ':', "[2000-November-05]"},
        {"day key", "mmdd", nov5, ':', "1105"},
        {"day key pads both", "mmdd", encodeDate(2001, 1, 9), ':', "0109"},
        {"clock", "hh:mm:ss", nov5 + encodeTime(13, 5, 5, 0), ':', "13:05:05"},
        {"clock before ten", "hh:mm:ss", nov5 + encodeTime(9, 3, 7, 0), ':', "09:03:07"},
        {"clock, other separator", "hh:mm:ss", nov5 + encodeTime(13, 5, 5, 0), '.', "13.05.05"},
        {"month after a date field", "dd mm", nov5 + encodeTime(13, 7, 0, 0), ':', "05 11"},
        {"minutes after the hour, text between", "hh - mm", nov5 + encodeTime(1, 7, 0, 0), ':',
         "01 - 07"},
        {"single letters do not pad", "d/m/yy h:n:s", nov5 + encodeTime(9, 3, 7, 0), ':',
         "5/11/00 9:3:7"},
        {"names", "ddd mmm", nov5, ':', "Sun Nov"},
        {"upper case", "YYYY-MM-DD", nov5, ':', "2000-11-05"},
        {"year padded to four digits", "yyyy", 1, ':', "0001"},
        {"other characters copied", "[yyyy] #1 @", nov5, ':', "[2000] #1 @"},
        {"midnight rounding", "yyyy-mm-dd hh:mm:ss.", nov5 + 1 - 0.4 * kMsec, ':',
         "2000-11-06 00:00:00."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDateTime(QString::fromLatin1(c.pattern), c.value, QLatin1Char(c.separator))
                      .toStdString(),
                  c.expected)
            << c.name;
    }
}

TEST(DateFormatting, SystemSeparatorIsNotALetter) {
    // The separator depends on the machine, so only its kind is checked, and then that
    // formatDateTime uses it when none is passed.
    const QChar separator = systemTimeSeparator();
    EXPECT_FALSE(separator.isLetterOrNumber());
    EXPECT_EQ(formatDateTime(QStringLiteral(":"), 1), QString(separator));
}

} // namespace
