#pragma once
// Which code page the data files use: the one the user's language had on Windows, so files
// made there read the same here. Decided from the locale name of character handling, as the
// C library takes it: LC_ALL, else LC_CTYPE, else LANG (the first one set and not empty).

#include "text/code_pages.h"

#include <string_view>

// The code page for a locale name such as "pl_PL.UTF-8", "sr_RS@latin", "ru" or "C".
// Windows-1250 for the Central European languages, 1251 for those written in Cyrillic, 1253
// for Greek, 1254 for Turkish and Azerbaijani, 1257 for the Baltic languages, and 1252 for
// every other language, for "C", "POSIX" and for an empty or unreadable name.
CodePage codePageForLocale(std::string_view localeName);

// The locale name of character handling from the environment, as described above; empty
// when none of the three is set.
std::string_view characterLocaleName();
