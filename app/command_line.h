#pragma once
// The program's command line: none runs the calendar; --help and --version answer and end;
// --today, --notify-today and --notify-at-login run their command and end
// (exchange/today_request.h), refusing what they do not take. Every other argument is
// ignored, named in one line on stderr, and the calendar starts as usual: desktop session
// managers restart programs with arguments of their own ("-session ID"), and Qt's options
// ("-reverse") are not handed on to Qt. It is read before the application object exists, so
// answering never touches the display, and only --notify-at-login writes.

#include <optional>
#include <ostream>

// What to do with the arguments: nullopt to run the calendar, otherwise the exit code to end
// with, once the answer is written to out. The arguments passed over are named on err.
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);
