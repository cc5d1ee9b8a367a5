#pragma once
// Keeping a data file's old contents before a save replaces contents the program never held.
// A backup is never replaced or removed: a file's backup is NAME.bak, and when that name is
// taken, the first free one of NAME.1.bak, NAME.2.bak and so on.

#include "store/atomic_file.h"

#include <optional>
#include <string>

// The name of path's backup of that number: 0 gives path + ".bak", n gives path + ".n.bak".
std::string backupName(const std::string& path, unsigned number);

// The highest number a backup takes; with every name up to it taken, nothing more is kept.
inline constexpr unsigned kLastBackupNumber = 9999;

struct KeptFile {
    bool ok = true;     // nothing stood at the path, or the old file is kept
    std::string backup; // where it is kept; empty when nothing stood there
    // When the old file itself was moved to backup (it cannot be read), its owner and mode,
    // which the new file takes and putBack restores.
    std::optional<FileIdentity> movedAside;
};

// Keeps the file that a save to path would replace under the first free backup name: a copy
// with the old file's owner (where this process may give it) and its mode with read and write
// for the owner, made before the old file is touched; or, where the old file cannot be read
// (or is larger than any data file that loads), the old file itself, renamed, which needs no
// read access and is then given read and write for its owner where this process may.
KeptFile keepOldFile(const std::string& path);

// Moves a file that keepOldFile moved aside back to where it was, with its own mode.
bool putBack(const KeptFile& kept, const std::string& path);
