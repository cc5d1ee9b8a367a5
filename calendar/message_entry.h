#pragma once
// Entering, editing and removing the message of the day selected in the calendar.

class MonthCalendar;
class TfrmInput;
class TIniFile;

// Shows the message dialog for the calendar's selected day, filled with its message (or with
// a text whose write failed before, marked as not saved) and, on OK, stores what it holds
// or, after Remove, removes the message. A write that fails keeps the text for the next
// showing and for the end of the program, and throws on.
void editDayMessage(TfrmInput& dialog, const MonthCalendar& calendar, TIniFile& settings);
