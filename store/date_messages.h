#pragma once
// The message of each day of the year, kept in section DATES of the settings file under the
// day's "mmdd" key. Removing a message keeps its key with an empty value.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TIniFile;

// The day's message, empty when there is none. Never fails.
std::string ReadDateMessage(const TIniFile& ini, std::string_view key);
// Both throw ProfileWriteError when the settings file cannot be written.
void WriteDateMessage(TIniFile& ini, std::string_view key, std::string_view text);
void ClearDateMessage(TIniFile& ini, std::string_view key);
// Several days' messages, as WriteDateMessage would write them in turn, in one save: all of
// them are written or, when it throws ProfileWriteError, none.
void WriteDateMessages(TIniFile& ini,
                       const std::vector<std::pair<std::string, std::string>>& messages);
