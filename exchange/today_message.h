#pragma once
// A day's message read for showing outside the window. It is read as the window reads it:
// from the settings file in the files' folder, under the calendar's day key, decoded from the
// files' code page. Reading opens the one file and writes nothing.

#include "core/date_time.h"

#include <QString>

#include <string>

// The message of day (its time of day ignored), empty when the day has none. filesFolder
// ends with '/'. Never fails: a missing or unreadable file has no messages.
QString dayMessage(const std::string& filesFolder, TDateTime day);

// The text with every control character but the tab (C0, DEL and C1) replaced by U+FFFD, so
// that a message edited into the file by hand cannot steer a terminal or a notification.
QString withoutControlCharacters(const QString& text);
