// Exporting a full year of day messages, and reading and planning an import of 10^4 yearly
// events (and of as many vCard birthdays), from bytes in memory and from the files.

#include "exchange/ics_export.h"
#include "exchange/ics_import.h"
#include "exchange/import_plan.h"
#include "exchange/vcard_import.h"
#include "store/date_messages.h"
#include "store/profile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

std::string yearOfMessagesFile() {
    std::string bytes = "[DATES]\r\n";
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            // Days a month lacks are skipped; February keeps 29, so the file holds 366 messages of
            // 210 characters each.
            if (day > (month == 2                                                ? 29
                       : (month == 4 || month == 6 || month == 9 || month == 11) ? 30
                                                                                 : 31)) {
                continue;
            }
            char key[5];
            std::snprintf(key, sizeof key, "%02d%02d", month, day);
            bytes += std::string(key) + "=" + std::string(200, 'm') + ", day " + key + "\r\n";
        }
    }
    return bytes;
}

// The settings file is written and opened before the timed loop, so only collecting the messages
// and building the calendar text count.
void exportYear(benchmark::State& state) {
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("VCalend.INI")).toStdString();
    FILE* file = std::fopen(path.c_str(), "wb");
    const std::string bytes = yearOfMessagesFile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Closing flushes the buffered bytes, which must be on disk before TIniFile opens the path.
    std::fclose(file);
    const TIniFile ini(path);
    for (auto _ : state) {
        const std::string calendar = calendarOf(messagesForExport(ini, CodePage::windows1252), 0);
        benchmark::DoNotOptimize(calendar.data());
    }
}
BENCHMARK(exportYear)->Unit(benchmark::kMillisecond);

std::string calendarOfEvents(int count) {
    std::string bytes = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n";
    for (int i = 0; i < count; ++i) {
        // The month moves on with each event and the day after every twelve: event 0 falls on
        // 0101, 11 on 1201, 12 on 0102. Stopping at day 28 keeps every date valid in February.
        // Dates repeat after 336 events, so 10000 events put about 30 on each.
        const int month = 1 + i % 12;
        const int day = 1 + (i / 12) % 28;
        // Eight digits, such as 19800101, and the terminator.
        char start[9];
        std::snprintf(start, sizeof start, "1980%02d%02d", month, day);
        bytes += "BEGIN:VEVENT\r\nUID:" + std::to_string(i) +
                 "@bench\r\nDTSTART;VALUE=DATE:" + start +
                 "\r\nRRULE:FREQ=YEARLY\r\nSUMMARY:Event number " + std::to_string(i) +
                 "\r\nEND:VEVENT\r\n";
    }
    return bytes + "END:VCALENDAR\r\n";
}

void importEvents(benchmark::State& state) {
    const std::string bytes = calendarOfEvents(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const FileReading reading = readCalendarFile(bytes, QStringLiteral("bench.ics"));
        // The callback returns an empty string whatever it is asked, so no settings file takes
        // part in the timing.
        const ImportPlan plan = planImport(
            reading, [](const std::string&) { return std::string(); }, CodePage::windows1252, true);
        benchmark::DoNotOptimize(plan.writes.data());
    }
    // Each iteration reads the whole text once, so the throughput is its size times the
    // iterations.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(importEvents)->Arg(10000)->Unit(benchmark::kMillisecond);

void importContacts(benchmark::State& state) {
    std::string bytes;
    for (int i = 0; i < state.range(0); ++i) {
        char date[11];
        // Birthdays carry no year: contact 13 gets --02-02. The months and days cycle as in
        // calendarOfEvents.
        std::snprintf(date, sizeof date, "--%02d-%02d", 1 + i % 12, 1 + (i / 12) % 28);
        bytes += "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Person " + std::to_string(i) +
                 "\r\nTEL:+1 555 0100\r\nBDAY:" + date + "\r\nEND:VCARD\r\n";
    }
    for (auto _ : state) {
        // Only the reading is timed here; unlike importEvents, no plan is made from the
        // candidates.
        const FileReading reading = readContactsFile(bytes, QStringLiteral("bench.vcf"));
        benchmark::DoNotOptimize(reading.candidates.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(importContacts)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
