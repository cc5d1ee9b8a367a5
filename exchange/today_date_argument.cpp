/*
 * Checks a date's written shape first and its place in the calendar second, so that the caller can
 * tell a typing mistake from a day that does not exist.
 */
#include "exchange/today_date_argument.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number written by the digits text[first, first + count); every one is a digit.
int number(std::string_view text, std::size_t first, std::size_t count) {
    int value = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

} // namespace

DateArgument parseDateArgument(std::string_view text) {
    static constexpr std::string_view kShape = "dddd-dd-dd";
    if (text.size() != kShape.size()) {
        return {{}, DateArgumentError::notWritten};
    }
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool fits = kShape[i] == 'd' ? isDigit(text[i]) : text[i] == kShape[i];
        if (!fits) {
            return {{}, DateArgumentError::notWritten};
        }
    }
    // The shape check has to come first: these offsets assume ten characters with digits in place.
    const DateParts parts{number(text, 0, 4), number(text, 5, 2), number(text, 8, 2)};
    // The month has no test of its own; this relies on daysInMonth giving less than 1 outside 1 to
    // 12.
    if (parts.year < 1 || parts.day < 1 || parts.day > daysInMonth(parts.year, parts.month)) {
        return {{}, DateArgumentError::noSuchDay};
    }
    return {parts, DateArgumentError::none};
}
