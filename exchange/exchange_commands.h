#pragma once
// The exchange options run from the command line, without a window: each writes what it did
// to out, what went wrong to err, and gives the program's exit status.

#include "text/code_pages.h"

#include <ctime>
#include <ostream>
#include <string>
#include <vector>

class TIniFile;

// Writes the day messages as iCalendar to path, or to out when path is "-". A file is
// replaced atomically; when it cannot be written, nothing is. 0 when done, 1 otherwise.
int exportCalendarCommand(const TIniFile& ini, CodePage page, const std::string& path,
                          std::time_t stamp, std::ostream& out, std::ostream& err);

// Reads the files and prints what the import adds, keeps and skips. With write, it then
// writes the changed days in one save (store/date_messages.h); otherwise nothing is written.
// 0 when done, 1 when a file could not be taken or the save failed (nothing is then
// written).
int importCommand(TIniFile& ini, CodePage page, const std::vector<std::string>& files, bool write,
                  bool append, std::ostream& out, std::ostream& err);
