#pragma once
// Reading an iCalendar file for an import, with libical: each VEVENT that the yearly rule
// takes (yearly_rule.h) becomes a date with its SUMMARY as the message; every other event, and
// every task or journal entry, is listed as skipped with the reason. Events need neither UID
// nor DTSTAMP. A file that is not UTF-8 text, is not iCalendar, is cut short, or holds more
// events than an import takes is refused whole with an ImportFileError.

#include "exchange/import_entries.h"

#include <string_view>

// origin: the file's name, as the lists show it.
FileReading readCalendarFile(std::string_view bytes, const QString& origin);
