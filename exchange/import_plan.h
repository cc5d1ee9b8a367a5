#pragma once
// What an import does to the day messages, worked out before anything is written, so that
// the preview, --dry-run and --yes show and do the same. The dates are taken in order against
// the day's message as the earlier ones leave it:
//   - a day without a message is given the date's text (added);
//   - a day whose message already is the text, or holds it as one of its "; " parts, is left
//     alone: the date is skipped as already there, so a second import adds nothing;
//   - a day with another message keeps it (kept); with the append choice, the text is added
//     after "; " when the whole fits in 255 characters;
//   - a text with a character the files' code page cannot hold is skipped, naming it.

#include "exchange/import_entries.h"
#include "text/code_pages.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

inline constexpr std::size_t kMessageLimit = 255;

struct PlannedDate {
    MonthDay date;
    QString text;
    QString origin;
    QString dayMessage;    // kept: the message the day has
    bool appended = false; // kept: the text is appended to it
    bool fits = true;      // kept: whether the appended message fits in 255 characters
};

struct ImportPlan {
    std::vector<PlannedDate> added;
    std::vector<PlannedDate> kept;
    std::vector<SkippedEntry> skipped;
    // The writes, key and value in the files' code page, in the order the days were first
    // changed.
    std::vector<std::pair<std::string, std::string>> writes;
};

// dayMessage gives a day key's message as stored (bytes of the code page).
ImportPlan planImport(const FileReading& reading,
                      const std::function<std::string(const std::string&)>& dayMessage,
                      CodePage page, bool append);

// The message a day gets when text is appended to it.
std::string appendedMessage(const std::string& message, const std::string& text);
