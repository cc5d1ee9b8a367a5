/*
 * Turns the stored day messages into iCalendar text in two steps. messagesForExport() gathers the
 * filled days as UTF-8, and calendarOf() builds a libical component tree from them, one event a
 * day, and prints it to a string. The tree is owned through its root: events are raw pointers
 * until they are added, and freeing the calendar frees them and their properties.
 */
#include "exchange/ics_export.h"

#include "core/code_page_text.h"

#include "exchange/day_dates.h"
#include "store/date_messages.h"
#include "store/profile.h"

#include <QString>

#include <libical/ical.h>

#include <cstdlib>
#include <memory>

namespace {

struct ComponentFree {
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

icaltimetype dateOf(int year, MonthDay date) {
    // Starting from the null date makes this a date without a clock time, which is what makes the
    // event last all day.
    icaltimetype time = icaltime_null_date();
    time.year = year;
    time.month = date.month;
    time.day = date.day;
    return time;
}

// Characters iCalendar text may not hold (the controls but the tab) become spaces; the
// message is one line anyway.
std::string withoutControls(std::string text) {
    // Works on bytes, yet leaves multibyte UTF-8 characters whole, because their bytes are all
    // 0x80 or above.
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            c = ' ';
        }
    }
    return text;
}

// The caller owns the returned event until it adds it to a calendar. Each added property passes to
// the event.
icalcomponent* eventOf(const ExportedMessage& message, MonthDay date, const icaltimetype& stamp) {
    icalcomponent* event = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(event, icalproperty_new_uid(eventUidOf(message.key).c_str()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    const icaltimetype start = dateOf(firstYearWith(date), date);
    icalcomponent_add_property(event, icalproperty_new_dtstart(start));
    // DTEND is the first day after the event, and the adjustment carries over month and year: key
    // 1231 starts on 1900-12-31 and ends on 1901-01-01.
    icaltimetype end = start;
    icaltime_adjust(&end, 1, 0, 0, 0);
    icalcomponent_add_property(event, icalproperty_new_dtend(end));

    icalrecurrencetype rule;
    // The rule is a plain struct with indeterminate contents until this call, which marks its
    // lists as empty and sets the interval to 1.
    icalrecurrencetype_clear(&rule);
    rule.freq = ICAL_YEARLY_RECURRENCE;
    if (date == MonthDay{2, 29}) {
        // Said in full, so that no client moves the day to 28 February or 1 March in the
        // other years: only the years that have the day match.
        rule.by_month[0] = 2;
        // The lists have no length of their own; this value marks where one ends.
        rule.by_month[1] = ICAL_RECURRENCE_ARRAY_MAX;
        rule.by_month_day[0] = 29;
        rule.by_month_day[1] = ICAL_RECURRENCE_ARRAY_MAX;
    }
    icalcomponent_add_property(event, icalproperty_new_rrule(rule));
    icalcomponent_add_property(event,
                               icalproperty_new_summary(withoutControls(message.summary).c_str()));
    // Transparent events do not show the user as busy, which an all-day event might otherwise do.
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    return event;
}

} // namespace

std::vector<ExportedMessage> messagesForExport(const TIniFile& ini, CodePage page) {
    std::vector<ExportedMessage> messages;
    for (const std::string& key : allDayKeys()) {
        // An empty text stands for a day without a message, so such days give no event.
        const std::string text = ReadDateMessage(ini, key);
        if (!text.empty()) {
            messages.push_back({key, decodeCodePage(page, text).toStdString()});
        }
    }
    return messages;
}

std::string eventUidOf(const std::string& key) {
    return "day-" + key + "@vantry-calendar";
}

std::string calendarOf(const std::vector<ExportedMessage>& messages, std::time_t stamp) {
    const Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(),
                               icalproperty_new_prodid("-//Vantry//Vantry Calendar//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    // DTSTAMP has to be in UTC. It is computed once, so all events of an export carry the same
    // stamp.
    const icaltimetype stampTime =
        icaltime_from_timet_with_zone(stamp, 0, icaltimezone_get_utc_timezone());
    for (const ExportedMessage& message : messages) {
        const std::optional<MonthDay> date = monthDayOfKey(message.key);
        // A key that names no day is passed over, and the other messages are still exported.
        if (date) {
            icalcomponent_add_component(calendar.get(), eventOf(message, *date, stampTime));
        }
    }
    // The _r form returns a buffer that belongs to the caller, hence the free() after the copy. A
    // null result gives an empty string.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    std::string result(text != nullptr ? text : "");
    std::free(text);
    return result;
}
