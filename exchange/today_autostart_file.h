#pragma once
// Putting the autostart entry in place and taking it away.

#include <string>
#include <string_view>

enum class AutostartChange {
    written,
    removed,
    wasAbsent, // nothing to remove
    failed,
};

struct AutostartOutcome {
    AutostartChange change;
    std::string detail; // for failed: what went wrong
};

// Writes text as the file at path, replacing an entry already there atomically, so that a
// login never finds half an entry. The folders leading to it are made as needed, each one
// new with mode 0700 as the XDG base directory rules ask.
AutostartOutcome writeAutostartEntry(const std::string& path, std::string_view text);

// Removes the file at path; none there is no failure.
AutostartOutcome removeAutostartEntry(const std::string& path);
