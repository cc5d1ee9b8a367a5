// How the main window follows the date selected in the calendar.

#include "app/Calwin.h"
#include "calendar/ticker.h"
#include "core/clock.h"
#include "core/date_time.h"
#include "core/day_key.h"
#include "core/text_codec.h"
#include "store/date_messages.h"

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

void TForm1::CalCalendarChange(QObject* /*Sender*/) {
    const TDateTime date = CalCalendar->selectedDate();
    panDate->setCaption(QLatin1Char('[') + formatDateTime(QStringLiteral("yyyy-mmmm-dd"), date) +
                        QLatin1Char(']'));
    // The message is read anew at every change, so an edit of the file shows at once.
    CurrentMessage = fromFileText(ReadDateMessage(*IniFile, dayKey(date))).left(kShortTextLength);
    // The ticker starts over on the new message.
    restartTickerLine(*panString, *timScroll, CurrentMessage);
    // A reader hears the whole message once, when it changes, not the typing of each tick.
    panString->setAccessibleName(CurrentMessage);

    showInLists(*cmbYear, *cmbMonth, date);
}

void TForm1::btnTodayClick(QObject* /*Sender*/) {
    CalCalendar->setSelectedDate(currentDateTime());
}

// A year or month that lacks the selected day is refused by the calendar, and its error goes
// on to the report: the date stays, and the list keeps the chosen entry until the next date
// change shows the date in both lists again.
void TForm1::cmbYearChange(QObject* /*Sender*/) {
    CalCalendar->setYear(cmbYear->currentText().toInt());
}

void TForm1::cmbMonthChange(QObject* /*Sender*/) {
    CalCalendar->setMonth(cmbMonth->itemIndex() + 1);
}
