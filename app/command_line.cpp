#include "app/command_line.h"

#include "exchange/import_files.h"
#include "exchange/today_command.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// Differs from the 1 that an ending save returns when something stayed unsaved.
constexpr int kUsageError = 2;

constexpr std::string_view kUsage =
    "Usage: vantry-calendar [--help | --version]\n"
    "       vantry-calendar --today | --notify-today [--date YYYY-MM-DD]\n"
    "       vantry-calendar --notify-at-login on|off\n"
    "       vantry-calendar --export-ics FILE\n"
    "       vantry-calendar --import FILE... [--dry-run | --yes] [--append]\n"
    "A desk calendar with a message for every day of the year, notes and pictures.\n"
    "\n"
    "  --help                   show this help and exit\n"
    "  --version                show the version and exit\n"
    "  --today                  print today's message and exit, without a window\n"
    "  --notify-today           send today's message to the desktop's notifications\n"
    "  --date YYYY-MM-DD        with either of the two above: that day instead of today\n"
    "  --notify-at-login on|off write or remove the autostart entry that runs\n"
    "                           --notify-today at every login\n"
    "  --export-ics FILE        write the day messages as iCalendar (FILE - for standard\n"
    "                           output)\n"
    "  --import FILE...         take yearly dates from .ics and birthdays from .vcf files,\n"
    "                           after a preview (.ics and .vcf files named alone do the same)\n"
    "  --dry-run                only print what the import would add, keep and skip\n"
    "  --yes                    import without the preview and print what was done\n"
    "  --append                 add a date to a day's message where both fit in 255\n"
    "                           characters\n"
    "\n"
    "Exit status: 0 done; 1 the day has no message, so nothing was printed or sent, or an\n"
    "export or an import without the preview failed, so nothing was written; 2 wrong\n"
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

// A file a file manager hands over: an iCalendar or vCard file by its name.
bool isExchangeFileName(std::string_view argument) {
    return !argument.empty() && argument[0] != '-' && isImportFileName(argument);
}

bool isExchangeOption(std::string_view argument) {
    return argument == "--export-ics" || argument == "--import" || argument == "--dry-run" ||
           argument == "--yes" || argument == "--append" || isExchangeFileName(argument);
}

// The exchange options, once the first argument is one of them: the request, or the
// refusal's text.
std::optional<ExchangeRequest> exchangeRequestOf(int argc, const char* const* argv,
                                                 std::string& refusal) {
    ExchangeRequest request;
    bool exporting = false;
    bool importing = false;
    bool dryRun = false;
    bool atOnce = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--export-ics") {
            if (exporting || i + 1 >= argc) {
                refusal = "--export-ics takes one FILE (- for standard output)";
                return std::nullopt;
            }
            exporting = true;
            request.files.emplace_back(argv[++i]);
        } else if (argument == "--import") {
            importing = true;
            // Every argument up to the next option is a file, whatever its name.
            while (i + 1 < argc && std::string_view(argv[i + 1]).substr(0, 2) != "--") {
                request.files.emplace_back(argv[++i]);
            }
        } else if (argument == "--dry-run") {
            dryRun = true;
        } else if (argument == "--yes") {
            atOnce = true;
        } else if (argument == "--append") {
            request.append = true;
        } else if (isExchangeFileName(argument)) {
            importing = true;
            request.files.emplace_back(argument);
        } else {
            refusal = "unknown argument '" + std::string(argument) + "'";
            return std::nullopt;
        }
    }
    if (exporting && (importing || dryRun || atOnce || request.append)) {
        refusal = "--export-ics takes no import options";
        return std::nullopt;
    }
    if (exporting) {
        request.kind = ExchangeRequest::Kind::exportCalendar;
        return request;
    }
    if (request.files.empty()) {
        refusal = "--import needs at least one FILE";
        return std::nullopt;
    }
    if (dryRun && atOnce) {
        refusal = "--dry-run and --yes exclude each other";
        return std::nullopt;
    }
    request.kind = dryRun   ? ExchangeRequest::Kind::importDryRun
                   : atOnce ? ExchangeRequest::Kind::importAtOnce
                            : ExchangeRequest::Kind::importPreview;
    return request;
}

} // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv, std::ostream& out,
                                     std::ostream& err, ExchangeRequest* exchange) {
    if (argc <= 1) {
        return std::nullopt;
    }
    // The exchange options and today's message outside the window read their own options,
    // strictly: a script that asks for them wants to hear of a mistyped date or file.
    if (exchange != nullptr && isExchangeOption(argv[1])) {
        std::string refusal;
        if (std::optional<ExchangeRequest> request = exchangeRequestOf(argc, argv, refusal)) {
            *exchange = std::move(*request);
            return std::nullopt;
        }
        err << "vantry-calendar: " << refusal << '\n' << kUsage;
        return kUsageError;
    }
    if (isTodayArgument(argv[1])) {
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
