// How the main window follows the date selected in the calendar.

#include "app/Calwin.h"
#include "calendar/day_key.h"
#include "platform/clock.h"
#include "platform/date_time.h"
#include "platform/text_codec.h"
#include "store/date_messages.h"

namespace {
constexpr int kFirstListedYear = 1900;
constexpr int kLastListedYear = 2100;
constexpr int kShortTextLength = 255;
} // namespace

void TForm1::CalCalendarChange(QObject* /*Sender*/) {
    const TDateTime date = CalCalendar->selectedDate();
    panDate->setCaption(QLatin1Char('[') + formatDateTime(QStringLiteral("yyyy-mmmm-dd"), date) +
                        QLatin1Char(']'));
    // The message is read anew at every change, so an edit of the file shows at once.
    CurrentMessage = fromCp1252(ReadDateMessage(*IniFile, dayKey(date))).left(kShortTextLength);
    panString->setCaption(QString());

    const DateParts parts = decodeDate(date);
    const bool listed = parts.year >= kFirstListedYear && parts.year <= kLastListedYear;
    cmbYear->setItemIndex(listed ? parts.year - kFirstListedYear : -1);
    cmbMonth->setItemIndex(parts.month - 1);
}

void TForm1::btnTodayClick(QObject* /*Sender*/) {
    CalCalendar->setSelectedDate(currentDateTime());
}

void TForm1::cmbYearChange(QObject* /*Sender*/) {
    CalCalendar->setYear(cmbYear->currentText().toInt());
}

void TForm1::cmbMonthChange(QObject* /*Sender*/) {
    CalCalendar->setMonth(cmbMonth->itemIndex() + 1);
}
