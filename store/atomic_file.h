#pragma once
// Replacing a file's whole contents so that the old or the new contents are found at any
// moment, even when the process dies part-way: the bytes go to a temporary file in the same
// directory, which is flushed to disk and renamed over the old file.

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

// The owner and the permission bits a file is given.
struct FileIdentity {
    uid_t owner;
    gid_t group;
    mode_t mode;
};

FileIdentity identityOf(const struct stat& status);

// The mode every file the program writes gets: the given one with read and write for its
// owner, so that what the program wrote it can always read back and replace.
mode_t withOwnerAccess(mode_t mode);

// The path of the file that a write to path lands in, following symbolic links; nullopt when
// the links loop or cannot be read.
std::optional<std::string> fileWrittenBy(std::string path);

// Whether replaceFileContents(path, ...) gets past its checks: the directory can take a new
// file and nothing but a regular file with a write bit, which this process may rename over,
// stands at path, whoever owns it.
bool canReplaceFile(const std::string& path);

// Writes bytes as the new contents of path; returns false, with the old file left as it was
// and no temporary file left behind, when that cannot be done. A symbolic link at path stays
// and the file it points to is replaced. The new file takes the owner and group of the old
// file, or of like when given, where this process may give them; another user's file is
// replaced by one of this process's own. Its mode is theirs with read and write for the owner
// (withOwnerAccess); a new file gets 0666 less the umask, with the same. Refused, for root as
// well: a read-only file (no write bit), a directory that cannot be written, a file of another
// user in a sticky directory, and anything but a regular file at path.
bool replaceFileContents(const std::string& path, std::string_view bytes,
                         const std::optional<FileIdentity>& like = std::nullopt);

// Renames from to to only when nothing stands at to; false otherwise, with errno EEXIST when
// something does.
bool renameWithoutReplacing(const std::string& from, const std::string& to);

enum class NewFile {
    written,
    taken, // something already stands at the path; it is left as it was
    failed,
};

// Writes bytes as a new file at path, never replacing anything there, with like's owner where
// this process may give it and its mode as withOwnerAccess makes it. The temporary file it is
// written to first is named as one of a save of temporaryOf, so that the start-up finds it as
// such should the process die before it is renamed.
NewFile writeNewFile(const std::string& path, std::string_view bytes, const FileIdentity& like,
                     const std::string& temporaryOf);
