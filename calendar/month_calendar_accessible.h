#pragma once
// The month calendar as assistive technology reads it: a table of seven columns headed by
// the short day names and one row for each week the month covers. Every day cell is named
// by its full date ("Tuesday 22 December 2026"), carries the selected and focused states,
// and has the day's message, and "Today" on the current day, as its description. The
// cells of the heading row are column headers; the empty cells are cells without a name.

#include "core/date_time.h"
#include "core/month_grid.h"

#include <QString>

class MonthCalendar;

// Installs the interface factory for MonthCalendar; safe to call more than once.
void installMonthCalendarAccessibility();

// The full English date a reader speaks for a day: "Tuesday 22 December 2026".
QString spokenDate(TDateTime date);

// Tells assistive technology that the selected day is now another one: the table's
// contents and name first when the month changed, else the cell left; then the selection,
// and the focus when the calendar holds the keyboard focus.
void announceCalendarSelection(MonthCalendar& calendar, GridCell previous, bool monthChanged);

// Tells assistive technology that the selected cell has the focus (the calendar received
// it).
void announceCalendarFocus(MonthCalendar& calendar);
