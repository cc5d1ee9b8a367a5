#pragma once
// How the main window follows the date selected in the calendar: the heading, the ticker
// line with the day's message, and the year and month lists.

#include <QString>

class MonthCalendar;
class Panel;
class PickList;
class TIniFile;
class Timer16;

// The main window's controls that show the selected date.
struct DateControls {
    MonthCalendar& calendar;
    Panel& heading; // "[yyyy-mmmm-dd]"
    Panel& ticker;
    Timer16& tickerTimer;
    PickList& years;
    PickList& months;
};

// Shows the calendar's selected date in the controls: the heading, the day's message read
// from the settings into currentMessage (at most 255 characters) and started over on the
// ticker line, and the date's year and month in the lists.
void showSelectedDate(const DateControls& controls, const TIniFile& settings,
                      QString& currentMessage);

// Selects the system clock's date.
void selectToday(MonthCalendar& calendar);

// A year or month that lacks the selected day is refused by the calendar, and its error goes
// on to the report: the date stays, and the list keeps the chosen entry until the next date
// change shows the date in both lists again.
void selectListedYear(MonthCalendar& calendar, const PickList& years);
void selectListedMonth(MonthCalendar& calendar, const PickList& months);
