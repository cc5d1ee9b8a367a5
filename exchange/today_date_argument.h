#pragma once
// The day a command line asks for, written YYYY-MM-DD.

#include "core/date_time.h"

#include <string_view>

enum class DateArgumentError {
    none,
    notWritten, // not four digits, '-', two digits, '-', two digits
    noSuchDay,  // written so, but no such day: month 13, 31 April, 29 February 2023, year 0
};

struct DateArgument {
    DateParts date{}; // the day when error is none
    DateArgumentError error = DateArgumentError::none;
};

// Reads exactly "YYYY-MM-DD" with ASCII digits and nothing around it. The day must exist in
// the calendar the program counts by (the proleptic Gregorian one, years 1 to 9999).
DateArgument parseDateArgument(std::string_view text);
