#pragma once
// The program's command line: none at all runs the calendar; --help and --version answer
// and end; --today, --notify-today and --notify-at-login run their command and end
// (exchange/today_request.h); anything else is refused. It is read before the application
// object exists, so answering never touches the display, and only --notify-at-login writes.

#include <optional>
#include <ostream>

// What to do with the arguments: nullopt to run the calendar, otherwise the exit code to end
// with, once the answer (to out) or the refusal (to err) is written.
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);
