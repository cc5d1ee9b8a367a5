#pragma once
// Day keys ("mmdd", the same in every year) as dates of the calendar's years, 1900 to 2100.
// 0229 is a day of the leap years only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MonthDay {
    int month = 0; // 1..12
    int day = 0;   // 1..31
    friend bool operator==(const MonthDay&, const MonthDay&) = default;
};

inline constexpr int kFirstCalendarYear = 1900;
inline constexpr int kLastCalendarYear = 2100;

// Whether the month and day is a day of some year (29 February included).
bool isDayOfSomeYear(MonthDay date);

// "0415" for 15 April; the key must be a day of some year.
std::string dayKeyOf(MonthDay date);
// The day of a key of four digits naming a day of some year; nullopt for anything else.
std::optional<MonthDay> monthDayOfKey(std::string_view key);

// The 366 keys from 0101 to 1231, 0229 among them, in the order of the year.
const std::vector<std::string>& allDayKeys();

// The first year in the calendar's range that has the day: 1900, or 1904 for 29 February.
int firstYearWith(MonthDay date);

// "15 April".
std::string dayName(MonthDay date);
