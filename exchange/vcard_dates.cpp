/*
 * Reads one date value in three stages: cut it down to its date part, split that by length and
 * hyphens into year, month and day, then test the day against the calendar. A failure comes back
 * as a phrase without a subject, for the caller to put after the value.
 */
#include "exchange/vcard_dates.h"

#include "core/date_time.h"
#include "exchange/text_lines.h"

namespace {

constexpr int kAppleUnknownYear = 1604;

bool allDigits(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

int number(std::string_view digits) {
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

VCardDate problem(std::string text) {
    VCardDate date;
    date.problem = std::move(text);
    return date;
}

} // namespace

VCardDate vCardDateOf(std::string_view value, std::optional<int> omittedYear) {
    std::string_view text = trimmedBlanks(value);
    // A date-time: the date before the "T" is the day.
    if (const std::size_t t = text.find_first_of("Tt"); t != std::string_view::npos) {
        // "19850412T102200" becomes "19850412". A time alone, such as "T102200", leaves nothing
        // and matches no form below.
        text = text.substr(0, t);
    }
    std::optional<int> year;
    std::string_view monthDigits;
    std::string_view dayDigits;
    if (text.size() == 8 && allDigits(text)) {
        year = number(text.substr(0, 4));
        monthDigits = text.substr(4, 2);
        dayDigits = text.substr(6, 2);
    } else if (text.size() == 10 && text[4] == '-' && text[7] == '-' &&
               allDigits(text.substr(0, 4))) {
        year = number(text.substr(0, 4));
        monthDigits = text.substr(5, 2);
        dayDigits = text.substr(8, 2);
    } else if (text.size() == 6 && text.substr(0, 2) == "--") {
        monthDigits = text.substr(2, 2);
        dayDigits = text.substr(4, 2);
    } else if (text.size() == 7 && text.substr(0, 2) == "--" && text[4] == '-') {
        monthDigits = text.substr(2, 2);
        dayDigits = text.substr(5, 2);
    } else {
        return problem("is not a date of a form that is read");
    }
    // number() does no checking of its own, and the hyphenated and yearless forms have not had
    // their month and day digits tested yet.
    if (!allDigits(monthDigits) || !allDigits(dayDigits)) {
        return problem("is not a date of a form that is read");
    }
    // The year must be dropped before the day is tested. With an omitted year of 2023,
    // "2023-02-29" is then accepted as a day of some year; with 2023 as a real year it is
    // impossible.
    if (year &&
        (*year == 0 || *year == kAppleUnknownYear || (omittedYear && *year == *omittedYear))) {
        year.reset();
    }
    const MonthDay day{number(monthDigits), number(dayDigits)};
    const bool exists =
        year ? day.day >= 1 && day.day <= daysInMonth(*year, day.month) : isDayOfSomeYear(day);
    if (!exists) {
        return problem("is an impossible date");
    }
    VCardDate date;
    date.day = day;
    date.year = year;
    return date;
}
