/*
 * Pins down which calendar events can be kept as a plain month and day that returns every year.
 * Each case starts from an accepted yearly all-day event, changes one aspect of it and hands it to
 * yearlyDayOf, which answers with either a day and an empty reason or no day and the reason for
 * refusing. The exact reason texts are part of what is checked.
 */
#include "exchange/yearly_rule.h"

#include <gtest/gtest.h>

namespace {

// Builds the smallest accepted event: a start that is a date without a time, and exactly one rule,
// repeating yearly. Month and day are not checked here, which lets a test pass 29 February 1997.
EventFacts yearlyOn(int year, int month, int day) {
    EventFacts facts;
    facts.start = EventTime{year, month, day, true};
    facts.ruleCount = 1;
    facts.frequency = RuleFrequency::yearly;
    return facts;
}

TEST(YearlyRule, TakesOnlyYearlyAllDayEventsForGood) {
    struct Case {
        const char* name;
        // Edits a fresh copy of the facts in place, so a case states only how it differs from the
        // accepted event.
        std::function<void(EventFacts&)> change;
        std::optional<MonthDay> day;
        std::string reason;
    };
    // The earliest end that still counts as repeating for good: 31 December 2100 is taken, 30
    // December 2100 is refused.
    const EventTime until2100{2100, 12, 31, true};
    // The end date is exclusive: a start on 15 April with an end on 16 April lasts one day, and an
    // end on 18 April lasts three. Restrictions in the rule are harmless while they repeat the
    // start's own month and day; {4, 10} is refused although it contains April, because October
    // would be added, and -1 means 30 April, not the 15th.
    const Case cases[] = {
        {"a yearly birthday", [](EventFacts&) {}, MonthDay{4, 15}, ""},
        {"repeating its own month and day",
         [](EventFacts& e) {
             e.byMonth = {4};
             e.byMonthDay = {15};
         },
         MonthDay{4, 15}, ""},
        {"until the last day of 2100", [&](EventFacts& e) { e.until = until2100; }, MonthDay{4, 15},
         ""},
        {"until 2150",
         [](EventFacts& e) {
             e.until = EventTime{2150, 1, 1, true};
         },
         MonthDay{4, 15}, ""},
        {"lasting its one day",
         [](EventFacts& e) {
             e.end = EventTime{1985, 4, 16, true};
         },
         MonthDay{4, 15}, ""},
        {"a day long by duration", [](EventFacts& e) { e.durationSeconds = 86400; },
         MonthDay{4, 15}, ""},
        {"until 2100 ends early",
         [](EventFacts& e) {
             e.until = EventTime{2100, 12, 30, true};
         },
         std::nullopt, "ends before the end of 2100"},
        {"until 2030",
         [](EventFacts& e) {
             e.until = EventTime{2030, 4, 15, true};
         },
         std::nullopt, "ends before the end of 2100"},
        {"a count", [](EventFacts& e) { e.count = 10; }, std::nullopt, "repeats 10 times only"},
        {"every second year", [](EventFacts& e) { e.interval = 2; }, std::nullopt,
         "repeats every 2 years"},
        {"monthly", [](EventFacts& e) { e.frequency = RuleFrequency::monthly; }, std::nullopt,
         "repeats every month"},
        {"weekly", [](EventFacts& e) { e.frequency = RuleFrequency::weekly; }, std::nullopt,
         "repeats every week"},
        {"a one-off", [](EventFacts& e) { e.ruleCount = 0; }, std::nullopt, "happens once"},
        {"two rules", [](EventFacts& e) { e.ruleCount = 2; }, std::nullopt,
         "repeats by more than one rule"},
        {"a time of day", [](EventFacts& e) { e.start->isDate = false; }, std::nullopt,
         "has a time of day"},
        {"an hour in the rule", [](EventFacts& e) { e.byTimeOfDay = true; }, std::nullopt,
         "has a time of day"},
        {"the last Sunday of March",
         [](EventFacts& e) {
             e.byMonth = {3};
             e.byWeekday = true;
         },
         std::nullopt, "moves by weekday"},
        {"a week number", [](EventFacts& e) { e.byWeekNumber = true; }, std::nullopt,
         "moves by weekday"},
        {"another month", [](EventFacts& e) { e.byMonth = {5}; }, std::nullopt,
         "repeats on other days than it starts on"},
        {"two months",
         [](EventFacts& e) {
             e.byMonth = {4, 10};
         },
         std::nullopt, "repeats on other days than it starts on"},
        {"the last day of the month", [](EventFacts& e) { e.byMonthDay = {-1}; }, std::nullopt,
         "repeats on other days than it starts on"},
        {"a day of the year", [](EventFacts& e) { e.byYearDay = true; }, std::nullopt,
         "repeats on a day of the year by number"},
        {"an exception", [](EventFacts& e) { e.isException = true; }, std::nullopt,
         "is an exception of another event"},
        {"cancelled", [](EventFacts& e) { e.isCancelled = true; }, std::nullopt, "is cancelled"},
        {"no start", [](EventFacts& e) { e.start.reset(); }, std::nullopt, "has no start date"},
        {"three days long",
         [](EventFacts& e) {
             e.end = EventTime{1985, 4, 18, true};
         },
         std::nullopt, "lasts more than one day"},
        {"left-out years", [](EventFacts& e) { e.hasExceptionDates = true; }, std::nullopt,
         "leaves out some years"},
        {"extra dates", [](EventFacts& e) { e.hasExtraDates = true; }, std::nullopt,
         "has dates besides its yearly ones"},
        {"another calendar", [](EventFacts& e) { e.otherCalendarScale = true; }, std::nullopt,
         "follows another calendar than the Gregorian one"},
    };
    for (const Case& c : cases) {
        // Built anew for each case, since the change would otherwise leak into the following ones.
        EventFacts facts = yearlyOn(1985, 4, 15);
        c.change(facts);
        const YearlyRuling ruling = yearlyDayOf(facts);
        // Both halves are compared, so a refusal that still gives a day fails, and so does an
        // acceptance that carries a reason.
        EXPECT_EQ(ruling.day, c.day) << c.name;
        EXPECT_EQ(ruling.reason, c.reason) << c.name;
    }
}

TEST(YearlyRule, Takes29FebruaryFromALeapYearAsTheLeapDay) {
    EXPECT_EQ(yearlyDayOf(yearlyOn(1996, 2, 29)).day, (MonthDay{2, 29}));
    EventFacts spelledOut = yearlyOn(1904, 2, 29);
    spelledOut.byMonth = {2};
    spelledOut.byMonthDay = {29};
    EXPECT_EQ(yearlyDayOf(spelledOut).day, (MonthDay{2, 29}));
    // 1997 is a common year, so its 29 February is refused as a start and not moved to a
    // neighbouring day.
    EXPECT_EQ(yearlyDayOf(yearlyOn(1997, 2, 29)).reason, "starts on a day that does not exist");
}

} // namespace
