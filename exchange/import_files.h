#pragma once
// Reading the files of an import, each as iCalendar or vCard by what it begins with (its name
// decides when it holds neither). Every file is read before anything is written: one that
// cannot be read or imported refuses the whole import.

#include "exchange/import_entries.h"

#include <QStringList>

#include <string_view>

// Whether a file is one to import by its name: .ics, .vcf, .vcs or .vcard, in any case. The
// command line, a file manager's "Open with" and a drop on the window take files by it.
bool isImportFileName(std::string_view name);

// The candidates and skipped entries of all files, in their order. Throws ImportFileError
// with the message of the first file that cannot be taken.
FileReading readImportFiles(const QStringList& paths);

// One file's bytes, origin naming it (ics_import.h, vcard_import.h).
FileReading readImportBytes(std::string_view bytes, const QString& origin, const QString& path);
