#pragma once
// Running a command about today's message (today_request.h): what it prints, what it sends
// or writes, and the exit status (kToday...). None opens a window or needs a display.
// Printing and sending read the settings file in the program's folder and write nothing:
// no folder is made, no lock taken, nothing left by a killed save is cleared away.

#include "exchange/today_request.h"

#include <ostream>

// Text goes to out as UTF-8, with control characters shown as U+FFFD; failures go to err as
// one line starting with "vantry-calendar: ".
int runTodayCommand(const TodayRequest& request, std::ostream& out, std::ostream& err);
