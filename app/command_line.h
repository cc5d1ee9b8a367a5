#pragma once
// The program's command line: none at all runs the calendar; --help and --version answer
// and end; anything else is refused. It is read before the application object exists, so
// answering touches neither the display nor any file.

#include <optional>
#include <ostream>

// What to do with the arguments: nullopt to run the calendar, otherwise the exit code to end
// with, once the answer (to out) or the refusal (to err) is written.
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err);
