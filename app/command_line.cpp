#include "app/command_line.h"

#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kUsage =
    "Usage: vantry-calendar [--help | --version]\n"
    "A desk calendar with a message for every day of the year, notes and pictures.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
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
