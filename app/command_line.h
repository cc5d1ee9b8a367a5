#pragma once
// The program's command line: none runs the calendar; --help and --version answer and end;
// --today, --notify-today and --notify-at-login run their command and end
// (exchange/today_request.h); the exchange options (--export-ics, --import and what goes
// with it, or .ics and .vcf files named alone, as a file manager passes them) are handed back
// to be run. Those commands refuse what they do not take. Every other argument is ignored,
// named in one line on stderr, and the calendar starts as usual: desktop session managers
// restart programs with arguments of their own ("-session ID"), and Qt's options
// ("-reverse") are not handed on to Qt. It is read before the application object exists, so
// answering never touches the display, and only --notify-at-login writes.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What an exchange option asks for.
struct ExchangeRequest {
    enum class Kind {
        exportCalendar, // files holds the one file to write, "-" for standard output
        importPreview,  // the calendar opens and shows the import's preview
        importDryRun,   // the import's lists are printed; nothing is written
        importAtOnce,   // the import is written without asking and its lists are printed
    };
    Kind kind = Kind::importPreview;
    std::vector<std::string> files;
    bool append = false; // a message for a day that has one is appended where it fits
};

// What to do with the arguments: nullopt to run the calendar (or, when exchange is given and
// an exchange option was found, to run that as *exchange says), otherwise the exit code to
// end with, once the answer (to out) or the refusal (to err) is written.
std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err, ExchangeRequest* exchange = nullptr);
