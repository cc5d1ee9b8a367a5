#pragma once
// The dates of a vCard's BDAY and ANNIVERSARY: YYYYMMDD, YYYY-MM-DD, --MMDD and --MM-DD, with
// a time of day after them passed over. A year that stands for "unknown" is treated like a
// missing one: 1604, which Apple's programs write for a date without a year (they name it in
// the X-APPLE-OMIT-YEAR parameter), and 0000, which some phones write. The day must exist in
// the year given, or in some year when the year is missing.

#include "exchange/day_dates.h"

#include <optional>
#include <string>
#include <string_view>

struct VCardDate {
    std::optional<MonthDay> day;
    std::optional<int> year; // when the value gives a real one
    std::string problem;     // why there is no day: "is not a date", "is an impossible date"
};

// omittedYear: the value of an X-APPLE-OMIT-YEAR parameter, when there is one.
VCardDate vCardDateOf(std::string_view value, std::optional<int> omittedYear = std::nullopt);
