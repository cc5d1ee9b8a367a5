#include "app/command_line.h"

#include <string>
#include <string_view>

namespace {

constexpr int kUsageError = 2;

constexpr std::string_view kUsage =
    "Usage: vantry-calendar [--help | --version]\n"
    "       vantry-calendar --export-ics FILE\n"
    "       vantry-calendar --import FILE... [--dry-run | --yes] [--append]\n"
    "A desk calendar with a message for every day of the year, notes and pictures.\n"
    "\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "  --export-ics FILE  write the day messages as iCalendar (FILE - for standard output)\n"
    "  --import FILE...   take yearly dates from .ics and birthdays from .vcf files, after\n"
    "                     a preview (.ics and .vcf files named alone do the same)\n"
    "  --dry-run          only print what the import would add, keep and skip\n"
    "  --yes              import without the preview and print what was done\n"
    "  --append           add a date to a day's message where both fit in 255 characters\n"
    "\n"
    "Run from the folder it was built or copied to, it keeps its files there; installed, in\n"
    "$XDG_DATA_HOME/vantry-calendar/ (by default ~/.local/share/vantry-calendar/).\n";

bool endsWithNoCase(std::string_view text, std::string_view end) {
    if (text.size() < end.size()) {
        return false;
    }
    for (std::size_t i = 0; i < end.size(); ++i) {
        char c = text[text.size() - end.size() + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != end[i]) {
            return false;
        }
    }
    return true;
}

// A file a file manager hands over: an iCalendar or vCard file by its name.
bool isExchangeFileName(std::string_view argument) {
    return !argument.empty() && argument[0] != '-' &&
           (endsWithNoCase(argument, ".ics") || endsWithNoCase(argument, ".vcf") ||
            endsWithNoCase(argument, ".vcs") || endsWithNoCase(argument, ".vcard"));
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
    const std::string_view argument = argv[1];
    if (exchange != nullptr && isExchangeOption(argument)) {
        std::string refusal;
        if (std::optional<ExchangeRequest> request = exchangeRequestOf(argc, argv, refusal)) {
            *exchange = std::move(*request);
            return std::nullopt;
        }
        err << "vantry-calendar: " << refusal << '\n' << kUsage;
        return kUsageError;
    }
    if (argc == 2 && argument == "--help") {
        out << kUsage;
        return 0;
    }
    if (argc == 2 && argument == "--version") {
        out << "Vantry Calendar " << VANTRY_VERSION << '\n';
        return 0;
    }
    if (argument == "--help" || argument == "--version") {
        err << "vantry-calendar: " << argument << " takes no other arguments\n";
    } else {
        err << "vantry-calendar: unknown argument '" << argument << "'\n";
    }
    err << kUsage;
    return kUsageError;
}
