#pragma once
// Which iCalendar events the calendar can hold: an all-day event that comes back on the same
// month and day every year, for good. That is a DTSTART with VALUE=DATE, one RRULE with
// FREQ=YEARLY and interval 1, no COUNT, an UNTIL that is absent or not before the last day of
// 2100, and BYMONTH / BYMONTHDAY only where they repeat the start's month and day. Every other
// event is refused with the reason, in words a user reads in the import's lists.

#include "exchange/day_dates.h"

#include <optional>
#include <string>
#include <vector>

// A date or date-time of an event, as the file gives it.
struct EventTime {
    int year = 0;
    int month = 0;
    int day = 0;
    bool isDate = true; // VALUE=DATE: no time of day
};

enum class RuleFrequency { none, secondly, minutely, hourly, daily, weekly, monthly, yearly };

// What the rule looks at of one event, taken out of the file by the reader.
struct EventFacts {
    std::optional<EventTime> start;
    std::optional<EventTime> end;       // DTEND
    std::optional<int> durationSeconds; // DURATION
    bool isException = false;           // has a RECURRENCE-ID
    bool isCancelled = false;           // STATUS:CANCELLED
    int ruleCount = 0;                  // RRULE properties
    RuleFrequency frequency = RuleFrequency::none;
    int interval = 1;
    int count = 0; // 0: none
    std::optional<EventTime> until;
    std::vector<int> byMonth;
    std::vector<int> byMonthDay;
    bool byWeekday = false; // BYDAY
    bool byYearDay = false;
    bool byWeekNumber = false;
    bool bySetPosition = false;
    bool byTimeOfDay = false;        // BYHOUR, BYMINUTE or BYSECOND
    bool otherCalendarScale = false; // an RSCALE other than GREGORIAN
    bool hasExceptionDates = false;  // EXDATE
    bool hasExtraDates = false;      // RDATE
};

struct YearlyRuling {
    std::optional<MonthDay> day; // the day the event comes back on, when it is taken
    std::string reason;          // why it is not, otherwise: "happens once"
};

YearlyRuling yearlyDayOf(const EventFacts& event);
