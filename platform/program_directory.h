#pragma once
// The directory of the running executable, where the program keeps all its files.

#include <string>

// Ends with '/'. In the system's path encoding.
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
