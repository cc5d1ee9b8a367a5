#pragma once
// Ending the program when a close cannot save everything, and when the process is told to
// end (SIGTERM, SIGINT, SIGHUP, the end of the desktop session): what can be saved is saved,
// each file on its own so one failure does not keep another from being saved, and what
// could not be saved is named.

#include <QList>
#include <QString>

#include <optional>

class TForm1;

// One thing an ending save could not keep, and the error that stopped it.
struct UnsavedItem {
    QString what;  // "the notes", "the picture list", "the message for 15 March"
    QString error; // the error's own message
};

// Saves the notes, the picture list and every day message whose write failed earlier in
// the run, each on its own. Returns what could not be saved, in that order.
QList<UnsavedItem> saveWhatCan(TForm1& window);

// One line per item on the standard error stream.
void reportUnsaved(const QList<UnsavedItem>& unsaved);

// The question asked after a close failed again: names what would be lost.
QString endAnywayQuestion(const QList<UnsavedItem>& unsaved);

// For the process being told to end: saves what it can through the main window (nothing
// when it does not exist yet), reports the rest on stderr and returns the exit status, 0
// when everything was saved and 1 otherwise.
int saveForEnding();

// After a close failed again: saves what it can and, when something is still unsaved, asks
// whether to end anyway ("No" is the default). Returns the exit status to end with, or
// nothing when the program goes on.
std::optional<int> endAfterFailedClose(TForm1& window);

// After a close saved the notes and the picture list: writes every day message whose write
// failed earlier in the run, so that a typed message is not lost with the program. When one
// still cannot be written, asks at once whether to end anyway, in the same question, which
// names the message. Returns the exit status to end with (0 when everything was stored), or
// nothing when the program goes on.
std::optional<int> endAfterClosingSaves();

// Qt ends the process with exit() when the display goes away (the X server ended, or the
// connection to it broke). Called once on the main thread, this makes such an exit first
// save what it can, as for a signal, and name the rest on stderr. An ordinary end has no
// main window left by the time exit() runs, so nothing is saved twice.
void saveAtExitFromOutside();

// Ends the process at once with the status, from wherever it is called (a modal box's loop
// included): the files are already saved, and nothing else may run and save them again.
[[noreturn]] void endProcess(int status);
