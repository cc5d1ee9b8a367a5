#pragma once
// The autostart entry that sends the day's message at every login: a desktop entry in the
// XDG autostart folder, $XDG_CONFIG_HOME/autostart/ (by default ~/.config/autostart/), that
// runs this executable, named by its full path, with --notify-today. The full path, not the
// name looked up on PATH, because which files are read depends on where the executable lies.

#include <optional>
#include <string>
#include <string_view>

inline constexpr char kAutostartEntryName[] = "vantry-calendar-today.desktop";

// The entry's path: under XDG_CONFIG_HOME when it is set to an absolute path (an empty or
// relative one is ignored, as the XDG base directory rules say), else under home/.config.
std::string autostartEntryPath(const char* xdgConfigHome, const std::string& home);

// A value of the entry's string type with the escapes of the desktop entry format: "\\" for
// a backslash, "\n", "\t" and "\r". Other control characters cannot be written; nullopt then,
// and for text that is not UTF-8.
std::optional<std::string> desktopStringValue(std::string_view text);

// One argument of an Exec line as the program must receive it: quoted in double quotes when
// it holds a reserved character (blanks, quotes, backslash, and any of ><~|&;$*?#()`), with
// '"', '`', '$' and '\' escaped inside the quotes, and '%' written "%%". The result still
// takes desktopStringValue's escapes, as every Exec value does.
std::string desktopExecArgument(std::string_view argument);

// Why the executable's path cannot be named in an entry, as the end of a sentence ("is not
// UTF-8 text"); empty when it can. A '%' is refused as well: the format writes it "%%", but
// GLib, which most desktop sessions launch autostart entries with, looks for the program
// under the written name and ignores the entry.
std::string executablePathProblem(std::string_view executable);

// The whole entry, for the executable at the given absolute path; nullopt when
// executablePathProblem finds one.
std::optional<std::string> autostartEntryText(const std::string& executable);
