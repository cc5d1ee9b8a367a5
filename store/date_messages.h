#pragma once
// The message of each day of the year, kept in section DATES of the settings file under the
// day's "mmdd" key. Removing a message keeps its key with an empty value.

#include <string>
#include <string_view>

class TIniFile;

// The day's message, empty when there is none. Never fails.
std::string ReadDateMessage(const TIniFile& ini, std::string_view key);
// Both throw ProfileWriteError when the settings file cannot be written.
void WriteDateMessage(TIniFile& ini, std::string_view key, std::string_view text);
void ClearDateMessage(TIniFile& ini, std::string_view key);
