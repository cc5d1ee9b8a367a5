/*
 * Reads iCalendar text into import candidates and skipped entries. readCalendarFile() first checks
 * the raw bytes and throws on a file it refuses, then has libical parse them and walks each
 * calendar found. For an event, factsOf() copies what matters out of libical's structures into an
 * EventFacts, and yearlyDayOf() decides from those facts alone whether it stands for one day of
 * the year. All calendars of a file add to the same FileReading, in file order.
 */
#include "exchange/ics_import.h"

#include "exchange/text_lines.h"
#include "exchange/yearly_rule.h"

#include <libical/ical.h>

#include <memory>

namespace {

// Frees a whole tree from its root, so only the root is held this way; the components inside it
// are borrowed pointers.
struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

ImportFileError fileError(const QString& origin, const char* what) {
    return ImportFileError((origin + QLatin1String(what)).toStdString());
}

// The clock time and zone are dropped; the last field keeps only whether the value was a plain
// date.
EventTime eventTimeOf(const icaltimetype& time) {
    return {time.year, time.month, time.day, time.is_date != 0};
}

RuleFrequency frequencyOf(icalrecurrencetype_frequency frequency) {
    switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE:
        return RuleFrequency::secondly;
    case ICAL_MINUTELY_RECURRENCE:
        return RuleFrequency::minutely;
    case ICAL_HOURLY_RECURRENCE:
        return RuleFrequency::hourly;
    case ICAL_DAILY_RECURRENCE:
        return RuleFrequency::daily;
    case ICAL_WEEKLY_RECURRENCE:
        return RuleFrequency::weekly;
    case ICAL_MONTHLY_RECURRENCE:
        return RuleFrequency::monthly;
    case ICAL_YEARLY_RECURRENCE:
        return RuleFrequency::yearly;
    // No recurrence, like a value outside the enumeration, leaves the switch and becomes none.
    case ICAL_NO_RECURRENCE:
        break;
    }
    return RuleFrequency::none;
}

// Copies a libical rule list up to its end marker: {2, marker, ...} gives {2}. A completely filled
// list has no marker, so N bounds the loop as well.
template <std::size_t N> std::vector<int> partsOf(const short (&parts)[N]) {
    std::vector<int> values;
    for (std::size_t i = 0; i < N && parts[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        values.push_back(parts[i]);
    }
    return values;
}

// A list whose first entry is the end marker is empty, meaning the rule did not name that part.
template <std::size_t N> bool hasParts(const short (&parts)[N]) {
    return parts[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

bool has(icalcomponent* event, icalproperty_kind kind) {
    return icalcomponent_get_first_property(event, kind) != nullptr;
}

// Properties the event lacks leave the defaults of EventFacts in place, so absence can be told
// from a value. Nothing is judged here.
EventFacts factsOf(icalcomponent* event) {
    EventFacts facts;
    if (icalproperty* start = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY)) {
        facts.start = eventTimeOf(icalproperty_get_dtstart(start));
    }
    if (icalproperty* end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        facts.end = eventTimeOf(icalproperty_get_dtend(end));
    }
    if (icalproperty* duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        // A duration becomes plain seconds: P1D gives 86400.
        facts.durationSeconds = icaldurationtype_as_int(icalproperty_get_duration(duration));
    }
    facts.isException = has(event, ICAL_RECURRENCEID_PROPERTY);
    if (icalproperty* status = icalcomponent_get_first_property(event, ICAL_STATUS_PROPERTY)) {
        facts.isCancelled = icalproperty_get_status(status) == ICAL_STATUS_CANCELLED;
    }
    // Only the first rule is read below; the count lets the ruling notice that there are more.
    facts.ruleCount = icalcomponent_count_properties(event, ICAL_RRULE_PROPERTY);
    if (icalproperty* ruleProperty = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(ruleProperty);
        facts.frequency = frequencyOf(rule.freq);
        facts.interval = rule.interval;
        facts.count = rule.count;
        // libical gives a null time when the rule has no UNTIL, and until is then left unset.
        if (!icaltime_is_null_time(rule.until)) {
            facts.until = eventTimeOf(rule.until);
        }
        // Months and month days are passed on with their values, as they can name the day. Of the
        // remaining lists only their presence is kept.
        facts.byMonth = partsOf(rule.by_month);
        facts.byMonthDay = partsOf(rule.by_month_day);
        facts.byWeekday = hasParts(rule.by_day);
        facts.byYearDay = hasParts(rule.by_year_day);
        facts.byWeekNumber = hasParts(rule.by_week_no);
        facts.bySetPosition = hasParts(rule.by_set_pos);
        facts.byTimeOfDay =
            hasParts(rule.by_hour) || hasParts(rule.by_minute) || hasParts(rule.by_second);
        // A rule without RSCALE is Gregorian by default. The comparison ignores case, so
        // "gregorian" is not taken for another calendar.
        facts.otherCalendarScale =
            rule.rscale != nullptr && QByteArray(rule.rscale).toUpper() != "GREGORIAN";
    }
    facts.hasExceptionDates = has(event, ICAL_EXDATE_PROPERTY);
    facts.hasExtraDates = has(event, ICAL_RDATE_PROPERTY);
    return facts;
}

// Adds exactly one entry to reading, either a candidate or a skipped one, so no event disappears
// from the lists.
void readEvent(icalcomponent* event, const QString& origin, FileReading& reading) {
    const char* summary = icalcomponent_get_summary(event);
    const QString text = oneLineText(QString::fromUtf8(summary != nullptr ? summary : ""));
    // Trimming serves this test only; a candidate keeps its outer spaces.
    const bool blank = text.trimmed().isEmpty();
    const QString shown = blank ? QStringLiteral("An event without a summary") : text;
    const QString what = quotedWithOrigin(shown, origin);
    // libical attaches this property to a component when it could not parse part of it. The event
    // is not judged then, because a lost rule or date could make it look like a different event.
    if (icalproperty* error = icalcomponent_get_first_property(event, ICAL_XLICERROR_PROPERTY)) {
        const char* message = icalproperty_get_xlicerror(error);
        reading.skipped.push_back(
            {what, QStringLiteral("cannot be read (%1)")
                       .arg(QString::fromUtf8(message != nullptr ? message : "").trimmed())});
        return;
    }
    const YearlyRuling ruling = yearlyDayOf(factsOf(event));
    // The ruling's reason comes before a missing summary, so an event with both faults is listed
    // under the date reason.
    if (!ruling.day) {
        reading.skipped.push_back({what, QString::fromStdString(ruling.reason)});
    } else if (blank) {
        reading.skipped.push_back({what, QStringLiteral("has no summary")});
    } else {
        reading.candidates.push_back({*ruling.day, text, origin});
    }
}

void readComponents(icalcomponent* calendar, const QString& origin, FileReading& reading) {
    // libical keeps the position of this walk inside the calendar itself, so nothing in the loop
    // may start another walk over the same calendar's components.
    for (icalcomponent* part = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT);
         part != nullptr; part = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        switch (icalcomponent_isa(part)) {
        case ICAL_VEVENT_COMPONENT:
            readEvent(part, origin, reading);
            break;
        case ICAL_VTODO_COMPONENT:
        case ICAL_VJOURNAL_COMPONENT: {
            // The summary may be absent, and the entry is then listed with empty quotes.
            const char* summary = icalcomponent_get_summary(part);
            reading.skipped.push_back(
                {quotedWithOrigin(oneLineText(QString::fromUtf8(summary != nullptr ? summary : "")),
                                  origin),
                 icalcomponent_isa(part) == ICAL_VTODO_COMPONENT
                     ? QStringLiteral("is a task, not an event")
                     : QStringLiteral("is a journal entry, not an event")});
            break;
        }
        default: // time zones, free/busy and the like hold no dates to take
            break;
        }
    }
}

} // namespace

FileReading readCalendarFile(std::string_view bytes, const QString& origin) {
    // The checks on the raw bytes all come before the parse, so a refused file leaves no partial
    // reading behind.
    if (!isUtf8Text(bytes)) {
        throw fileError(origin, " is not a text file in UTF-8, so it is not iCalendar");
    }
    const TextLineCounts lines = countLines(bytes, "BEGIN:VEVENT");
    if (!startsWithLine(bytes, "BEGIN:VCALENDAR")) {
        throw fileError(origin,
                        " is not an iCalendar file (it does not begin with BEGIN:VCALENDAR)");
    }
    if (!endsWithLine(bytes, "END:VCALENDAR")) {
        throw fileError(origin, " is cut short (it does not end with END:VCALENDAR)");
    }
    // A count of exactly kImportEntryLimit still passes.
    if (lines.matching > kImportEntryLimit) {
        throw ImportFileError(
            QStringLiteral("%1 holds more than %2 events, more than an import takes")
                .arg(origin)
                .arg(kImportEntryLimit)
                .toStdString());
    }
    // libical reads a C string; the bytes hold no NUL (isUtf8Text).
    const std::string text(bytes);
    // Owns the tree until the function returns. The reading holds copies of its texts, so it
    // outlives the tree.
    const Component root(icalparser_parse_string(text.c_str()));
    if (!root) {
        throw fileError(origin, " cannot be read as iCalendar");
    }
    FileReading reading;
    // A single calendar is itself the root, so looking for calendars inside it would find none.
    if (icalcomponent_isa(root.get()) == ICAL_VCALENDAR_COMPONENT) {
        readComponents(root.get(), origin, reading);
    } else {
        // Several calendars in one file come inside a root of libical's own.
        for (icalcomponent* calendar =
                 icalcomponent_get_first_component(root.get(), ICAL_VCALENDAR_COMPONENT);
             calendar != nullptr;
             calendar = icalcomponent_get_next_component(root.get(), ICAL_VCALENDAR_COMPONENT)) {
            readComponents(calendar, origin, reading);
        }
    }
    return reading;
}
