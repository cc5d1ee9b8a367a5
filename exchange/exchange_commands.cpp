#include "exchange/exchange_commands.h"

#include "exchange/ics_export.h"
#include "store/atomic_file.h"

namespace {

constexpr const char* kProgram = "vantry-calendar: ";

} // namespace

int exportCalendarCommand(const TIniFile& ini, CodePage page, const std::string& path,
                          std::time_t stamp, std::ostream& out, std::ostream& err) {
    const std::vector<ExportedMessage> messages = messagesForExport(ini, page);
    const std::string calendar = calendarOf(messages, stamp);
    if (path == "-") {
        out << calendar;
        out.flush();
        if (!out) {
            err << kProgram << "cannot write to standard output\n";
            return 1;
        }
        return 0;
    }
    if (!replaceFileContents(path, calendar)) {
        err << kProgram << "cannot write " << path << "; nothing was exported\n";
        return 1;
    }
    out << messages.size() << (messages.size() == 1 ? " day message" : " day messages")
        << " exported to " << path << '\n';
    return 0;
}
