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
    "Run from the folder it was built or copied to, it keeps its files there; installed, in\n"
    "$XDG_DATA_HOME/vantry-calendar/ (by default ~/.local/share/vantry-calendar/).\n";

} // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err) {
    if (argc <= 1) {
        return std::nullopt;
    }
    const std::string_view argument = argv[1];
    if (argc == 2 && argument == "--help") {
        out << kUsage;
        return 0;
    }
    if (argc == 2 && argument == "--version") {
        out << "Vantry Calendar " << VANTRY_VERSION << '\n';
        return 0;
    }
    // Today's message outside the window: the commands read their own options.
    if (isTodayArgument(argument)) {
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        const TodayArguments today = parseTodayArguments(arguments);
        if (today.request) {
            return runTodayCommand(*today.request, out, err);
        }
        err << "vantry-calendar: " << today.error << '\n' << kUsage;
        return kUsageError;
    }
    if (argument == "--help" || argument == "--version") {
        err << "vantry-calendar: " << argument << " takes no other arguments\n";
    } else {
        err << "vantry-calendar: unknown argument '" << argument << "'\n";
    }
    err << kUsage;
    return kUsageError;
}
