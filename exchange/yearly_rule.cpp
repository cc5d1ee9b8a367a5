/*
 * Decides whether an event falls on one fixed day every year, by a chain of refusals that accepts
 * whatever is left. The order counts: the first check that fails supplies the reason, and later
 * checks lean on earlier ones, as when the start is read only once it is known to exist.
 */
#include "exchange/yearly_rule.h"

#include "core/date_time.h"

namespace {

YearlyRuling refused(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

// The words complete "repeats ..." in yearlyDayOf, which asks only about frequencies other than
// yearly.
const char* frequencyWord(RuleFrequency frequency) {
    switch (frequency) {
    case RuleFrequency::secondly:
        return "every second";
    case RuleFrequency::minutely:
        return "every minute";
    case RuleFrequency::hourly:
        return "every hour";
    case RuleFrequency::daily:
        return "every day";
    case RuleFrequency::weekly:
        return "every week";
    case RuleFrequency::monthly:
        return "every month";
    case RuleFrequency::yearly:
    case RuleFrequency::none:
        break;
    }
    return "";
}

// An empty list passes, so a rule without BYMONTH or BYMONTHDAY is accepted; {4, 4} passes for 4
// and {4, 5} does not.
bool onlyRepeats(const std::vector<int>& parts, int value) {
    for (const int part : parts) {
        if (part != value) {
            return false;
        }
    }
    return true;
}

// Strictly before: equal dates give false, so an UNTIL on the last calendar day itself is
// accepted.
bool before(const EventTime& a, int year, int month, int day) {
    if (a.year != year) {
        return a.year < year;
    }
    if (a.month != month) {
        return a.month < month;
    }
    return a.day < day;
}

// Days from the start to the end, counted on the dates alone.
long daysBetween(const EventTime& start, const EventTime& end) {
    const auto dayNumber = [](const EventTime& t) {
        // Days since 1 March of year 0 of the proleptic Gregorian calendar.
        const int y = t.month <= 2 ? t.year - 1 : t.year;
        // Counting months from March puts the leap day at the end of the year.
        const int m = t.month <= 2 ? t.month + 9 : t.month - 3;
        // (153 * m + 2) / 5 is the number of days before month m: 0 for March, 31 for April, 61
        // for May. The fixed offset of the count cancels out in the subtraction.
        return 365L * y + y / 4 - y / 100 + y / 400 + (153L * m + 2) / 5 + t.day;
    };
    return dayNumber(end) - dayNumber(start);
}

} // namespace

YearlyRuling yearlyDayOf(const EventFacts& event) {
    if (event.isException) {
        return refused("is an exception of another event");
    }
    if (event.isCancelled) {
        return refused("is cancelled");
    }
    if (!event.start) {
        return refused("has no start date");
    }
    const EventTime& start = *event.start;
    if (!event.start->isDate || event.byTimeOfDay) {
        return refused("has a time of day");
    }
    const MonthDay day{start.month, start.day};
    // Checked against the start's own year, so 29 February passes for 2024 but not for 2023.
    if (start.day < 1 || start.day > daysInMonth(start.year, start.month)) {
        return refused("starts on a day that does not exist");
    }
    // DTEND is the day after the last one, so a one-day event from 12 to 13 April differs by 1. A
    // duration may be up to 86400 seconds, one day.
    if ((event.end && daysBetween(start, *event.end) > 1) ||
        (event.durationSeconds && *event.durationSeconds > 86400)) {
        return refused("lasts more than one day");
    }
    // Without a rule, extra dates only choose the wording; beside a yearly rule they are refused
    // further down.
    if (event.ruleCount == 0) {
        return refused(event.hasExtraDates ? "happens on a list of dates" : "happens once");
    }
    if (event.ruleCount > 1) {
        return refused("repeats by more than one rule");
    }
    if (event.otherCalendarScale) {
        return refused("follows another calendar than the Gregorian one");
    }
    if (event.frequency != RuleFrequency::yearly) {
        return refused(std::string("repeats ") + frequencyWord(event.frequency));
    }
    if (event.interval != 1) {
        return refused("repeats every " + std::to_string(event.interval) + " years");
    }
    if (event.byWeekday || event.byWeekNumber || event.bySetPosition) {
        return refused("moves by weekday");
    }
    if (event.byYearDay) {
        return refused("repeats on a day of the year by number");
    }
    if (!onlyRepeats(event.byMonth, start.month) || !onlyRepeats(event.byMonthDay, start.day)) {
        return refused("repeats on other days than it starts on");
    }
    if (event.count > 0) {
        return refused("repeats " + std::to_string(event.count) + " times only");
    }
    if (event.until && before(*event.until, kLastCalendarYear, 12, 31)) {
        return refused("ends before the end of " + std::to_string(kLastCalendarYear));
    }
    if (event.hasExceptionDates) {
        return refused("leaves out some years");
    }
    if (event.hasExtraDates) {
        return refused("has dates besides its yearly ones");
    }
    return {day, {}};
}
