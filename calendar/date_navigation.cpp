#include "calendar/date_navigation.h"

#include "calendar/month_calendar.h"
#include "calendar/ticker.h"
#include "core/clock.h"
#include "core/date_time.h"
#include "core/day_key.h"
#include "core/text_codec.h"
#include "store/date_messages.h"
#include "widgets/panel.h"
#include "widgets/pick_list.h"

namespace {
constexpr int kFirstListedYear = 1900;
constexpr int kLastListedYear = 2100;
constexpr int kShortTextLength = 255;

// Shows the date's year and month in the two lists; a year outside the list selects none.
void showInLists(PickList& years, PickList& months, TDateTime date) {
    const DateParts parts = decodeDate(date);
    const bool listed = parts.year >= kFirstListedYear && parts.year <= kLastListedYear;
    years.setItemIndex(listed ? parts.year - kFirstListedYear : -1);
    months.setItemIndex(parts.month - 1);
}

} // namespace

void showSelectedDate(const DateControls& controls, const TIniFile& settings,
                      QString& currentMessage) {
    const TDateTime date = controls.calendar.selectedDate();
    controls.heading.setCaption(
        QLatin1Char('[') + formatDateTime(QStringLiteral("yyyy-mmmm-dd"), date) + QLatin1Char(']'));
    // The message is read anew at every change, so an edit of the file shows at once.
    currentMessage = fromFileText(ReadDateMessage(settings, dayKey(date))).left(kShortTextLength);
    // The ticker starts over on the new message.
    restartTickerLine(controls.ticker, controls.tickerTimer, currentMessage);
    // A reader hears the whole message once, when it changes, not the typing of each tick.
    controls.ticker.setAccessibleName(currentMessage);

    showInLists(controls.years, controls.months, date);
}

void selectToday(MonthCalendar& calendar) {
    calendar.setSelectedDate(currentDateTime());
}

void selectListedYear(MonthCalendar& calendar, const PickList& years) {
    calendar.setYear(years.currentText().toInt());
}

void selectListedMonth(MonthCalendar& calendar, const PickList& months) {
    calendar.setMonth(months.itemIndex() + 1);
}
