#pragma once
// What reading an import's files gives: the dates it would take, and what it passes over and
// why. Texts are as the files give them, decoded to Unicode.

#include "exchange/day_dates.h"

#include <QString>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

struct ImportCandidate {
    MonthDay date;
    QString text;   // the message it would give the day
    QString origin; // the file's name, for the lists
};

struct SkippedEntry {
    QString what;   // "“Easter Sunday” (holidays.ics)"
    QString reason; // "moves by weekday"
};

struct FileReading {
    std::vector<ImportCandidate> candidates;
    std::vector<SkippedEntry> skipped;
};

// A file that cannot be imported at all; what() is the message for the user, in UTF-8, and
// names the file.
class ImportFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest file an import reads, and the most events or cards it takes from one file: a
// year of day messages is 366 events (about 100 KB), an address book some thousands of cards.
// Larger input is refused whole, before libical sees it, so that an import stays within
// about 120 MB and a quarter of a second: libical holds a parsed event in some 5 KB.
inline constexpr std::size_t kImportFileLimit = 4 * 1024 * 1024;
inline constexpr std::size_t kImportEntryLimit = 20000;

// A message text as the calendar keeps it: one line, so line ends, tabs and other control
// characters become spaces. Nothing is trimmed, so that an export reads back as it was.
QString oneLineText(const QString& text);

// "“text” (origin)".
QString quotedWithOrigin(const QString& text, const QString& origin);
