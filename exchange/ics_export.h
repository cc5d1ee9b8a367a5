#pragma once
// The day messages as an iCalendar file (RFC 5545) that other calendars import: one all-day
// event per message, repeating every year from the calendar's first year that has the day,
// 29 February in leap years only. Each event's UID comes from its day key, so that a client
// that imported an earlier export replaces its events instead of adding them again.

#include "text/code_pages.h"

#include <ctime>
#include <string>
#include <vector>

class TIniFile;

struct ExportedMessage {
    std::string key;     // "mmdd"
    std::string summary; // UTF-8
};

// Every day's message that is not empty, in the order of the year, decoded from the files'
// code page. Read through the day-message operations.
std::vector<ExportedMessage> messagesForExport(const TIniFile& ini, CodePage page);

// The UID of the event of a day key.
std::string eventUidOf(const std::string& key);

// The iCalendar text: CR LF line ends, text escaped, lines folded at 75 octets between whole
// UTF-8 characters. stamp is the DTSTAMP of every event.
std::string calendarOf(const std::vector<ExportedMessage>& messages, std::time_t stamp);
