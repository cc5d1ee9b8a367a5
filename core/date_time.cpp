/*
 * Converts between calendar dates, times of day and one floating-point value whose whole part
 * counts days, with 1 January of year 1 as day 1, and whose fraction is the part of the day gone
 * by. Decoding a date and decoding a time share one rounding step, so the two agree near midnight.
 * Encoding throws on impossible input, while decoding answers with zeros and the name functions
 * with an empty text.
 */
#include "core/date_time.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace {

constexpr double kMsecPerDay = 86400000.0;
constexpr int kLastDay = 3652059; // 31 December 9999

constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

const std::array<const char*, 7> kShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const std::array<const char*, 7> kLongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
const std::array<const char*, 12> kLongMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Days from 1 January of year 1 up to (not including) 1 January of the given year.
long long daysBeforeYear(int year) {
    // Each past year gives 365 days, plus the leap days among them. For 2024, y is 2023: 738395 +
    // 505 - 20 + 5 = 738885, so 1 January 2024 is day 738886.
    const long long y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// The value split into a day number and the milliseconds of that day, after rounding to the
// nearest millisecond. False for a value no day number can hold.
bool splitValue(TDateTime value, long long& dayNumber, int& msecOfDay) {
    // The bound keeps the casts below in range; NaN and the infinities have no day at all.
    if (!std::isfinite(value) || std::fabs(value) > 1e9) {
        return false;
    }
    // Rounding before the split turns a value a hair short of midnight into the next day at 0 ms.
    // Using floor also keeps the milliseconds positive below zero: -0.25 gives day -1 and 64800000
    // ms, which is 18:00.
    const double total = std::floor(value * kMsecPerDay + 0.5);
    const double day = std::floor(total / kMsecPerDay);
    dayNumber = static_cast<long long>(day);
    msecOfDay = static_cast<int>(total - day * kMsecPerDay);
    return true;
}

QString twoDigits(int number) {
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

DateEncodeError::DateEncodeError() : std::runtime_error("Invalid argument to date encode") {}

TimeEncodeError::TimeEncodeError() : std::runtime_error("Invalid argument to time encode") {}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : kMonthDays[static_cast<size_t>(month - 1)];
}

TDateTime encodeDate(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, month)) {
        throw DateEncodeError();
    }
    long long days = daysBeforeYear(year);
    // 1 March 2024 adds 31 and 29 to 738885, then the day itself: 738946.
    for (int m = 1; m < month; ++m) {
        days += daysInMonth(year, m);
    }
    return static_cast<TDateTime>(days + day);
}

TDateTime encodeTime(int hour, int minute, int second, int msec) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        msec < 0 || msec > 999) {
        throw TimeEncodeError();
    }
    return ((hour * 60 + minute) * 60 + second) * 1000.0 / kMsecPerDay + msec / kMsecPerDay;
}

DateParts decodeDate(TDateTime value) {
    long long dayNumber = 0;
    int msec = 0;
    // Year 0 marks a value outside the calendar, and isValidDate relies on it.
    if (!splitValue(value, dayNumber, msec) || dayNumber < 1 || dayNumber > kLastDay) {
        return {0, 0, 0};
    }
    // Estimate the year from the mean Gregorian year, then correct by at most one.
    int year = static_cast<int>((dayNumber - 1) * 400 / 146097) + 1;
    // The right year is the last one with fewer days before it than dayNumber. Day 738886 is first
    // estimated as 2023, and the second loop moves it on to 2024.
    while (daysBeforeYear(year) >= dayNumber) {
        --year;
    }
    while (daysBeforeYear(year + 1) < dayNumber) {
        ++year;
    }
    int dayOfYear = static_cast<int>(dayNumber - daysBeforeYear(year));
    int month = 1;
    // Day 60 loses January's 31 and leaves 29, which is 29 February in a leap year; in other years
    // 28 more come off and it is 1 March.
    while (dayOfYear > daysInMonth(year, month)) {
        dayOfYear -= daysInMonth(year, month);
        ++month;
    }
    return {year, month, dayOfYear};
}

TimeParts decodeTime(TDateTime value) {
    long long dayNumber = 0;
    int msec = 0;
    if (!splitValue(value, dayNumber, msec)) {
        return {0, 0, 0, 0};
    }
    // Division drops the smaller units and the remainder drops the larger ones: 45296789 gives 12,
    // 754 % 60 = 34, 45296 % 60 = 56 and 789.
    return {msec / 3600000, msec / 60000 % 60, msec / 1000 % 60, msec % 1000};
}

bool isValidDate(TDateTime value) {
    return decodeDate(value).year != 0;
}

int dayOfWeek(TDateTime value) {
    long long dayNumber = 0;
    int msec = 0;
    if (!isValidDate(value) || !splitValue(value, dayNumber, msec)) {
        return 0;
    }
    // Gives 1 for Sunday to 7 for Saturday, the order of the name tables. Day 1 is a Monday: 1 % 7
    // + 1 = 2.
    return static_cast<int>(dayNumber % 7) + 1;
}

QString shortDayName(int dayOfWeek) {
    if (dayOfWeek < 1 || dayOfWeek > 7) {
        return {};
    }
    return QString::fromLatin1(kShortDayNames[static_cast<size_t>(dayOfWeek - 1)]);
}

QString longDayName(int dayOfWeek) {
    if (dayOfWeek < 1 || dayOfWeek > 7) {
        return {};
    }
    return QString::fromLatin1(kLongDayNames[static_cast<size_t>(dayOfWeek - 1)]);
}

QString longMonthName(int month) {
    if (month < 1 || month > 12) {
        return {};
    }
    return QString::fromLatin1(kLongMonthNames[static_cast<size_t>(month - 1)]);
}

// Reads the pattern as runs of one field letter in either case. With '.' as separator, "dd/mm/yyyy
// hh:mm" gives "22/12/2026 18.05" for five past six in the evening of 22 December 2026.
QString formatDateTime(const QString& pattern, TDateTime value, QChar timeSeparator) {
    const DateParts date = decodeDate(value);
    const TimeParts time = decodeTime(value);
    QString out;
    // Separators and copied characters leave this alone, so the mm in "hh:mm" still follows the
    // hours and means minutes.
    QChar lastField;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        const QChar field = c.toLower();
        if (c == QLatin1Char(':')) {
            out += timeSeparator;
            ++i;
            continue;
        }
        // There is no quoting: any of these six letters is read as a field, even inside a word.
        if (!QStringLiteral("ymdhns").contains(field)) {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run).toLower() == field) {
            ++run;
        }
        i += run;
        const auto number = [&out, run](int n) {
            out += run >= 2 ? twoDigits(n) : QString::number(n);
        };
        switch (field.toLatin1()) {
        case 'y':
            out += run >= 3 ? QStringLiteral("%1").arg(date.year, 4, 10, QLatin1Char('0'))
                            : twoDigits(date.year % 100);
            break;
        case 'm':
            // Three or more letters name the month even after the hours; "n" gives minutes in any
            // position.
            if (lastField == QLatin1Char('h') && run <= 2) {
                number(time.minute);
            } else if (run >= 4) {
                out += longMonthName(date.month);
            } else if (run == 3) {
                out += longMonthName(date.month).left(3);
            } else {
                number(date.month);
            }
            break;
        case 'd':
            if (run >= 3) {
                out += shortDayName(dayOfWeek(value));
            } else {
                number(date.day);
            }
            break;
        case 'h':
            number(time.hour);
            break;
        case 'n':
            number(time.minute);
            break;
        case 's':
            number(time.second);
            break;
        default:
            break;
        }
        lastField = field;
    }
    return out;
}

QString formatDateTime(const QString& pattern, TDateTime value) {
    return formatDateTime(pattern, value, systemTimeSeparator());
}

QChar systemTimeSeparator() {
    const QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    qsizetype i = 0;
    // Passes over whatever stands before the hours. The next loop skips the hours themselves, so
    // "HH.mm" gives '.'.
    while (i < format.size() && format.at(i).toLower() != QLatin1Char('h')) {
        ++i;
    }
    while (i < format.size() && format.at(i).toLower() == QLatin1Char('h')) {
        ++i;
    }
    // A letter or a quote there starts another field or a literal text, not a separator.
    if (i == 0 || i >= format.size() || format.at(i).isLetter() ||
        format.at(i) == QLatin1Char('\'')) {
        return QLatin1Char(':');
    }
    return format.at(i);
}
