/*
 * Runs an export or an import from start to end and turns each failure into a line on err and exit
 * status 1. An export collects the messages, builds the whole calendar in memory and then writes
 * it out. An import reads all files, plans against what the days hold now, prints the plan and
 * saves only when asked to, so the store stays untouched until the last step.
 */
#include "exchange/exchange_commands.h"

#include "core/text_codec.h"
#include "exchange/ics_export.h"
#include "exchange/import_files.h"
#include "exchange/import_plan.h"
#include "exchange/import_report.h"
#include "store/atomic_file.h"
#include "store/date_messages.h"
#include "store/store_errors.h"

namespace {

constexpr const char* kProgram = "vantry-calendar: ";

} // namespace

int exportCalendarCommand(const TIniFile& ini, CodePage page, const std::string& path,
                          std::time_t stamp, std::ostream& out, std::ostream& err) {
    const std::vector<ExportedMessage> messages = messagesForExport(ini, page);
    const std::string calendar = calendarOf(messages, stamp);
    if (path == "-") {
        out << calendar;
        // Buffered output can fail late; flushing first lets the test below see that failure
        // before the status is chosen.
        out.flush();
        if (!out) {
            err << kProgram << "cannot write to standard output\n";
            return 1;
        }
        // Returns without the count line, which would otherwise end up inside the calendar text on
        // the same stream.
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

int importCommand(TIniFile& ini, CodePage page, const std::vector<std::string>& files, bool write,
                  bool append, std::ostream& out, std::ostream& err) {
    QStringList paths;
    for (const std::string& file : files) {
        paths << fromNativePath(file);
    }
    FileReading reading;
    // One unusable file ends the whole import, even when the files before it were read well.
    try {
        reading = readImportFiles(paths);
    } catch (const ImportFileError& error) {
        err << kProgram << error.what() << "; nothing was imported\n";
        return 1;
    }
    // The plan gets a function that looks up a day's present message, so it can tell new days from
    // filled ones.
    const ImportPlan plan = planImport(
        reading, [&ini](const std::string& key) { return ReadDateMessage(ini, key); }, page,
        append);
    // Printed in a dry run too, and before the save, so the plan is on out even when the save then
    // fails.
    out << planText(plan).toStdString();
    if (!write) {
        out << "Nothing was written (--dry-run).\n";
        return 0;
    }
    if (plan.writes.empty()) {
        out << "Nothing to write.\n";
        return 0;
    }
    try {
        WriteDateMessages(ini, plan.writes);
    } catch (const StoreError& error) {
        err << kProgram << error.what() << "; nothing was imported\n";
        return 1;
    }
    out << plan.writes.size() << (plan.writes.size() == 1 ? " day" : " days") << " written.\n";
    return 0;
}
