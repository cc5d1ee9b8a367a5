/*
 * Checks the conversions between four-digit MMDD keys and days, the list of all keys, and the
 * first year, counted from 1900, in which a day exists.
 */
#include "core/date_time.h"
#include "exchange/day_dates.h"

#include <gtest/gtest.h>

namespace {

TEST(DayDates, MapsKeysToDaysOfSomeYearOnly) {
    struct Case {
        const char* key;
        std::optional<MonthDay> date;
    };
    const Case cases[] = {
        {"0101", MonthDay{1, 1}},  {"0229", MonthDay{2, 29}}, {"1231", MonthDay{12, 31}},
        {"0430", MonthDay{4, 30}}, {"0431", std::nullopt},    {"0230", std::nullopt},
        {"0001", std::nullopt},    {"1301", std::nullopt},    {"0100", std::nullopt},
        {"101", std::nullopt},     {"01011", std::nullopt},   {"01a1", std::nullopt},
        {"-101", std::nullopt},    {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(monthDayOfKey(c.key), c.date) << c.key;
        if (c.date) {
            // Each valid key must also come back unchanged from its date, so the leading zeros of
            // "0101" have to survive the round trip.
            EXPECT_EQ(dayKeyOf(*c.date), c.key);
        }
    }
}

TEST(DayDates, ListsThe366KeysInTheOrderOfTheYear) {
    const std::vector<std::string>& keys = allDayKeys();
    ASSERT_EQ(keys.size(), 366u);
    EXPECT_EQ(keys.front(), "0101");
    // The index counts from zero: 31 days of January and 28 of February come before it, 31 + 28 =
    // 59.
    EXPECT_EQ(keys[59], "0229");
    EXPECT_EQ(keys.back(), "1231");
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST(DayDates, StartsEachDayInTheFirstYearThatHasIt) {
    EXPECT_EQ(firstYearWith({1, 1}), 1900);
    // Next to the following check this shows that only the leap day is pushed on to 1904.
    EXPECT_EQ(firstYearWith({2, 28}), 1900);
    // 1900 is not a leap year (divisible by 100, not by 400).
    EXPECT_EQ(firstYearWith({2, 29}), 1904);
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_FALSE(isLeapYear(2100));
    EXPECT_EQ(dayName({2, 29}), "29 February");
}

} // namespace
