#pragma once
// The directory where the program keeps its three files. Run from its build tree or from any
// folder the user put it in, that is the executable's own directory. Installed (the
// executable in a bin/ beside the share/ folder holding the program's AppStream metadata, as
// the install rules lay them down under whatever prefix), it is the per-user data folder
// $XDG_DATA_HOME/vantry-calendar/, which need not exist until the first file is saved.

#include <string>

// Ends with '/'. In the system's path encoding. Decided once per run.
std::string programDirectory();

// Test-only: while alive, programDirectory() returns the given directory (a '/' is added
// when it lacks one). Guards nest; each restores the one before it.
class ScopedProgramDirectory {
public:
    explicit ScopedProgramDirectory(std::string directory);
    ~ScopedProgramDirectory();
    ScopedProgramDirectory(const ScopedProgramDirectory&) = delete;
    ScopedProgramDirectory& operator=(const ScopedProgramDirectory&) = delete;

private:
    std::string directory;
    const std::string* previous;
};

// The file, relative to <prefix>/bin/, whose presence marks an installed program. It is not
// in share/vantry-calendar/: under the prefix ~/.local that is the per-user data folder.
inline constexpr char kInstalledMarker[] = "../share/metainfo/org.vantry.Calendar.metainfo.xml";

// The rule behind programDirectory(), on given values: the executable's directory (ending
// with '/'), and the values of XDG_DATA_HOME and HOME (nullptr when unset). An
// XDG_DATA_HOME that is empty or relative is ignored, as the XDG base directory rules say.
std::string filesDirectoryFor(const std::string& executableDirectory, const char* xdgDataHome,
                              const char* home);
