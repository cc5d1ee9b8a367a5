#pragma once
// Importing dates into the running calendar: from files dropped on the main window, or named
// when it started. The files are read, the preview shows what the import does, and only OK
// writes it, in one save through the store.

#include <QStringList>

class QMimeData;
class QWidget;
class TIniFile;

// The iCalendar and vCard files among the local files a drag carries, by their suffix.
QStringList importFilesOf(const QMimeData* data);

// Reads the files, shows the import's preview over parent and, on OK, writes what it shows
// into the settings. Returns whether it came to writing, after which the calendar shows the
// stored messages again. Throws ImportFileError when a file cannot be taken; nothing is then
// written. With no settings (a start-up that stopped early) the preview shows every day as
// empty and nothing is written.
bool importIntoCalendar(const QStringList& files, TIniFile* settings, QWidget* parent);
