/*
 * Decides from the argument count and the first argument alone whether to answer, refuse or let
 * the calendar run, writing only to the two streams it is handed.
 */
#include "app/command_line.h"

#include <string_view>

namespace {

// Differs from the 1 that an ending save returns when something stayed unsaved.
constexpr int kUsageError = 2;

constexpr std::string_view kUsage =
    "Usage: vantry-calendar [--help | --version]\n"
    "A desk calendar with a message for every day of the year, notes and pictures.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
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
    // A known option gets here only with company: "--help x" has argc 3, so it fails both tests
    // above and is refused with status 2.
    if (argument == "--help" || argument == "--version") {
        err << "vantry-calendar: " << argument << " takes no other arguments\n";
    } else {
        err << "vantry-calendar: unknown argument '" << argument << "'\n";
    }
    err << kUsage;
    return kUsageError;
}
