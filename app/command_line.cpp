#include "app/command_line.h"

#include "exchange/today_command.h"

#include <string_view>
#include <vector>

namespace {

constexpr int kUsageError = 2;

constexpr std::string_view kUsage =
    "Usage: vantry-calendar [--help | --version]\n"
    "       vantry-calendar --today | --notify-today [--date YYYY-MM-DD]\n"
    "       vantry-calendar --notify-at-login on|off\n"
    "A desk calendar with a message for every day of the year, notes and pictures.\n"
    "\n"
    "  --help                   show this help and exit\n"
    "  --version                show the version and exit\n"
    "  --today                  print today's message and exit, without a window\n"
    "  --notify-today           send today's message to the desktop's notifications\n"
    "  --date YYYY-MM-DD        with either of the two above: that day instead of today\n"
    "  --notify-at-login on|off write or remove the autostart entry that runs\n"
    "                           --notify-today at every login\n"
    "\n"
    "Exit status: 0 done; 1 the day has no message, so nothing was printed or sent; 2 wrong\n"
    "arguments or date; 3 no notification service on the session bus; 4 the service refused\n"
    "the message, or the autostart entry could not be written or removed.\n"
    "\n"
    "Other arguments are ignored.\n"
    "Run from the folder it was built or copied to, it keeps its files there; installed, in\n"
    "$XDG_DATA_HOME/vantry-calendar/ (by default ~/.local/share/vantry-calendar/).\n";

// An argument as the line on stderr shows it: quoted, its control characters written as
// \xNN so that the report stays one line.
void writeQuoted(std::ostream& err, std::string_view argument) {
    constexpr std::string_view kHexDigits = "0123456789abcdef";
    err << " '";
    for (const char c : argument) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            err << "\\x" << kHexDigits[byte >> 4] << kHexDigits[byte & 0xf];
        } else {
            err << c;
        }
    }
    err << '\'';
}

void reportIgnored(std::ostream& err, const std::vector<std::string_view>& ignored) {
    if (ignored.empty()) {
        return;
    }
    err << "vantry-calendar: ignoring the argument" << (ignored.size() == 1 ? "" : "s");
    for (const std::string_view argument : ignored) {
        writeQuoted(err, argument);
    }
    err << '\n';
}

} // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err) {
    // Today's message outside the window: the command reads its own options, strictly,
    // since a script that asks for it wants to hear of a mistyped date.
    if (argc > 1 && isTodayArgument(argv[1])) {
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        const TodayArguments today = parseTodayArguments(arguments);
        if (today.request) {
            return runTodayCommand(*today.request, out, err);
        }
        err << "vantry-calendar: " << today.error << '\n' << kUsage;
        return kUsageError;
    }
    std::optional<int> exitCode;
    std::vector<std::string_view> ignored;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (exitCode) {
            // The first answer ends the program; what follows it is not acted on.
            ignored.push_back(argument);
        } else if (argument == "--help") {
            out << kUsage;
            exitCode = 0;
        } else if (argument == "--version") {
            out << "Vantry Calendar " << VANTRY_VERSION << '\n';
            exitCode = 0;
        } else {
            ignored.push_back(argument);
        }
    }
    reportIgnored(err, ignored);
    return exitCode;
}
