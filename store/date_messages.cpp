/*
 * Reads and writes day messages as string values of one fixed section, leaving all storage and
 * error handling to the TIniFile passed in.
 */
#include "store/date_messages.h"

#include "store/profile.h"

namespace {

constexpr std::string_view kDatesSection = "DATES";

} // namespace

std::string ReadDateMessage(const TIniFile& ini, std::string_view key) {
    // The default is empty, so a day never written reads like a cleared one.
    return ini.readString(kDatesSection, key, "");
}

void WriteDateMessage(TIniFile& ini, std::string_view key, std::string_view text) {
    ini.writeString(kDatesSection, key, text);
}

void ClearDateMessage(TIniFile& ini, std::string_view key) {
    ini.writeString(kDatesSection, key, "");
}

void WriteDateMessages(TIniFile& ini,
                       const std::vector<std::pair<std::string, std::string>>& messages) {
    ini.writeStrings(kDatesSection, messages);
}
