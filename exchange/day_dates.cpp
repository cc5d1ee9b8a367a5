/*
 * Converts between a month and day and its four-digit key, with the leap year 2000 as the measure
 * of which days exist.
 */
#include "exchange/day_dates.h"

#include "core/date_time.h"

bool isDayOfSomeYear(MonthDay date) {
    // 2000 is a leap year, so it holds every day that any year holds.
    return date.day >= 1 && date.day <= daysInMonth(2000, date.month);
}

std::string dayKeyOf(MonthDay date) {
    std::string key(4, '0');
    // Splits each number into tens and units: month 4, day 15 gives '0','4','1','5'. Both numbers
    // must lie in 0..99 to give digits.
    key[0] = static_cast<char>('0' + date.month / 10);
    key[1] = static_cast<char>('0' + date.month % 10);
    key[2] = static_cast<char>('0' + date.day / 10);
    key[3] = static_cast<char>('0' + date.day % 10);
    return key;
}

std::optional<MonthDay> monthDayOfKey(std::string_view key) {
    if (key.size() != 4) {
        return std::nullopt;
    }
    // With digits alone let through, the arithmetic below cannot go negative: "0229" becomes month
    // 2, day 29.
    for (const char c : key) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    const MonthDay date{(key[0] - '0') * 10 + (key[1] - '0'), (key[2] - '0') * 10 + (key[3] - '0')};
    if (!isDayOfSomeYear(date)) {
        return std::nullopt;
    }
    return date;
}

const std::vector<std::string>& allDayKeys() {
    // Built on the first call and shared from then on, so the returned reference stays valid until
    // the program ends.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> all;
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= daysInMonth(2000, month); ++day) {
                all.push_back(dayKeyOf({month, day}));
            }
        }
        return all;
    }();
    return keys;
}

// The date must be a day of some year, as the loop stops only at a year that has it. For 29
// February it passes 1900, no leap year, and ends at 1904.
int firstYearWith(MonthDay date) {
    int year = kFirstCalendarYear;
    while (date.day > daysInMonth(year, date.month)) {
        ++year;
    }
    return year;
}

std::string dayName(MonthDay date) {
    if (date.month < 1 || date.month > 12) {
        return {};
    }
    return std::to_string(date.day) + " " + longMonthName(date.month).toStdString();
}
