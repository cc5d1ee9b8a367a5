/*
 * Checks the reading of a date argument and of the command line options around it, both driven by
 * tables of cases. A date is either accepted, refused because it is not written as YYYY-MM-DD, or
 * refused because no such day exists. A command line gives either a request, with an action, an
 * optional date and an on/off choice, or an error text. A further test covers the predicate that
 * tells by the option name whether an argument belongs to these commands.
 */
#include "exchange/today_date_argument.h"
#include "exchange/today_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The date is compared when error is none, so refused cases leave it empty.
struct DateCase {
    const char* name;
    const char* text;
    DateArgumentError error;
    DateParts date;
};

// The two errors separate form from calendar: "2024-13-01" is well written but names no day, while
// "2024-1-5" names a day but is badly written. "-024-01-05" and "2024-+1-05" have ten characters
// with hyphens in the right places, so the digits themselves must be checked; a number parser that
// takes signs would let them through. The full-width digits are three bytes each in UTF-8 and do
// not count as digits.
const DateCase kDates[] = {
    {"an ordinary day", "2026-12-24", DateArgumentError::none, {2026, 12, 24}},
    {"29 February of a leap year", "2024-02-29", DateArgumentError::none, {2024, 2, 29}},
    {"29 February of a century leap year", "2000-02-29", DateArgumentError::none, {2000, 2, 29}},
    {"the first day counted", "0001-01-01", DateArgumentError::none, {1, 1, 1}},
    {"the last day counted", "9999-12-31", DateArgumentError::none, {9999, 12, 31}},
    {"29 February of a common year", "2023-02-29", DateArgumentError::noSuchDay, {}},
    {"29 February of a century common year", "1900-02-29", DateArgumentError::noSuchDay, {}},
    {"31 April", "2024-04-31", DateArgumentError::noSuchDay, {}},
    {"month 13", "2024-13-01", DateArgumentError::noSuchDay, {}},
    {"month 0", "2024-00-10", DateArgumentError::noSuchDay, {}},
    {"day 0", "2024-01-00", DateArgumentError::noSuchDay, {}},
    {"year 0", "0000-01-01", DateArgumentError::noSuchDay, {}},
    {"one-digit month and day", "2024-1-5", DateArgumentError::notWritten, {}},
    {"two-digit year", "24-01-05", DateArgumentError::notWritten, {}},
    {"five-digit year", "12024-01-05", DateArgumentError::notWritten, {}},
    {"slashes", "2024/01/05", DateArgumentError::notWritten, {}},
    {"no separators", "20240105", DateArgumentError::notWritten, {}},
    {"trailing text", "2024-01-05x", DateArgumentError::notWritten, {}},
    {"leading blank", " 2024-01-05", DateArgumentError::notWritten, {}},
    {"a sign in the month", "2024-+1-05", DateArgumentError::notWritten, {}},
    {"a negative year", "-024-01-05", DateArgumentError::notWritten, {}},
    {"day and month swapped in", "05-01-2024", DateArgumentError::notWritten, {}},
    {"full-width digits",
     "\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94-01-05",
     DateArgumentError::notWritten,
     {}},
    {"empty", "", DateArgumentError::notWritten, {}},
};

TEST(DateArgument, ReadsOnlyRealDaysWrittenAsYearMonthDay) {
    for (const DateCase& c : kDates) {
        SCOPED_TRACE(c.name);
        const DateArgument parsed = parseDateArgument(c.text);
        EXPECT_EQ(parsed.error, c.error);
        // After an error the date carries no promise, so it is not looked at.
        if (c.error == DateArgumentError::none) {
            EXPECT_EQ(parsed.date.year, c.date.year);
            EXPECT_EQ(parsed.date.month, c.date.month);
            EXPECT_EQ(parsed.date.day, c.date.day);
        }
    }
}

// One command line and what must come of it. The arguments are views of string literals, which
// live as long as the program, so the table can hold them safely.
struct RequestCase {
    const char* name;
    std::vector<std::string_view> arguments;
    // Refused when error is set: the error line must contain it.
    const char* error;
    // This and the two fields after it matter for accepted cases alone; refused ones fill them
    // with defaults.
    TodayAction action;
    // Empty when no --date was given. The parser leaves it empty and does not put in the current
    // day.
    std::optional<DateParts> date;
    // Carries the on or off of --notify-at-login and must stay false for the other commands.
    bool atLogin;
};

// Accepted cases come first, then refused ones. Options may stand in either order, and a value may
// follow as the next argument or after '='. "--date=" has an empty value and is told the right
// form, while a bare "--date" is told that a day is needed. An option is not taken as the value of
// the one before it: "--date --today" lacks a day.
const RequestCase kRequests[] = {
    {"today", {"--today"}, nullptr, TodayAction::print, std::nullopt, false},
    {"another day",
     {"--today", "--date", "2024-02-29"},
     nullptr,
     TodayAction::print,
     DateParts{2024, 2, 29},
     false},
    {"the date first",
     {"--date", "2023-03-01", "--today"},
     nullptr,
     TodayAction::print,
     DateParts{2023, 3, 1},
     false},
    {"the date after '='",
     {"--today", "--date=2023-03-01"},
     nullptr,
     TodayAction::print,
     DateParts{2023, 3, 1},
     false},
    {"notify", {"--notify-today"}, nullptr, TodayAction::notify, std::nullopt, false},
    {"notify another day",
     {"--notify-today", "--date", "1999-12-31"},
     nullptr,
     TodayAction::notify,
     DateParts{1999, 12, 31},
     false},
    {"at login on",
     {"--notify-at-login", "on"},
     nullptr,
     TodayAction::notifyAtLogin,
     std::nullopt,
     true},
    {"at login off",
     {"--notify-at-login", "off"},
     nullptr,
     TodayAction::notifyAtLogin,
     std::nullopt,
     false},
    {"at login after '='",
     {"--notify-at-login=on"},
     nullptr,
     TodayAction::notifyAtLogin,
     std::nullopt,
     true},

    {"a day that is not",
     {"--today", "--date", "2023-02-29"},
     "is not a day of the calendar",
     {},
     {},
     false},
    {"a date badly written",
     {"--today", "--date", "29.02.2024"},
     "written as YYYY-MM-DD",
     {},
     {},
     false},
    {"a date with nothing after '='",
     {"--today", "--date="},
     "written as YYYY-MM-DD",
     {},
     {},
     false},
    {"a date missing", {"--today", "--date"}, "--date needs a day", {}, {}, false},
    {"a date alone", {"--date", "2024-01-01"}, "--date goes with", {}, {}, false},
    {"two dates",
     {"--today", "--date", "2024-01-01", "--date", "2024-01-02"},
     "given twice",
     {},
     {},
     false},
    {"two commands", {"--today", "--notify-today"}, "cannot be given together", {}, {}, false},
    {"a command twice", {"--today", "--today"}, "--today is given twice", {}, {}, false},
    {"a value where none is taken", {"--today=yes"}, "--today takes no value", {}, {}, false},
    {"at login without a value", {"--notify-at-login"}, "needs on or off", {}, {}, false},
    {"at login with another value",
     {"--notify-at-login", "yes"},
     "needs on or off, not 'yes'",
     {},
     {},
     false},
    {"at login with a date",
     {"--notify-at-login", "on", "--date", "2024-01-01"},
     "takes no --date",
     {},
     {},
     false},
    {"an unknown argument after", {"--today", "extra"}, "unknown argument 'extra'", {}, {}, false},
    {"another option where the date goes",
     {"--date", "--today"},
     "--date needs a day",
     {},
     {},
     false},
    {"another option where on or off goes",
     {"--notify-at-login", "--today"},
     "needs on or off",
     {},
     {},
     false},
};

TEST(TodayArguments, ReadsEachCommandAndRefusesWhatDoesNotFit) {
    for (const RequestCase& c : kRequests) {
        SCOPED_TRACE(c.name);
        const TodayArguments parsed = parseTodayArguments(c.arguments);
        if (c.error != nullptr) {
            EXPECT_FALSE(parsed.request.has_value());
            // A part of the message is enough, so the wording around it may change.
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
            // A refused case has no request, and the checks below would read an empty optional.
            continue;
        }
        // Fatal, because the lines after it look inside the request.
        ASSERT_TRUE(parsed.request.has_value()) << parsed.error;
        EXPECT_EQ(parsed.request->action, c.action);
        EXPECT_EQ(parsed.request->atLogin, c.atLogin);
        // Fatal as well: if the case expects a date and the parser gave none, the comparisons
        // below would read an empty optional.
        ASSERT_EQ(parsed.request->date.has_value(), c.date.has_value());
        if (c.date) {
            EXPECT_EQ(parsed.request->date->year, c.date->year);
            EXPECT_EQ(parsed.request->date->month, c.date->month);
            EXPECT_EQ(parsed.request->date->day, c.date->day);
        }
    }
}

// The part before '=' must match an option name in full and in the same case: "--date=2024-01-01"
// belongs, "--todays" and "--Date" do not.
TEST(TodayArguments, AreRecognisedByTheirOptionNameOnly) {
    // --date counts although it cannot stand alone, so that a line beginning with it reaches the
    // parser and gets its error text there.
    for (const char* argument : {"--today", "--notify-today", "--notify-at-login", "--date",
                                 "--date=2024-01-01", "--notify-at-login=off"}) {
        EXPECT_TRUE(isTodayArgument(argument)) << argument;
    }
    for (const char* argument : {"--help", "--todays", "-today", "today", "--Date", ""}) {
        EXPECT_FALSE(isTodayArgument(argument)) << argument;
    }
}

} // namespace
