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

// The path of the file that a write to path lands in, following symbolic links; nullopt when
// the links loop or cannot be read.
std::optional<std::string> fileWrittenBy(std::string path);

// Whether replaceFileContents(path, ...) gets past its checks: the directory can take a new
// file and nothing but a regular file this process may write stands at path.
bool canReplaceFile(const std::string& path);

// Writes bytes as the new contents of path; returns false, with the old file left as it was
// and no temporary file left behind, when that cannot be done. A symbolic link at path stays
// and the file it points to is replaced; the old file's permission bits and owner are kept,
// or those of like when given (a new file otherwise gets 0666 less the umask). A read-only
// file (no write bit), a directory that cannot be written and anything but a regular file at
// path are refused, for root as well.
bool replaceFileContents(const std::string& path, std::string_view bytes,
                         const std::optional<FileIdentity>& like = std::nullopt);
