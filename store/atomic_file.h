#pragma once
// Replacing a file's whole contents so that the old or the new contents are found at any
// moment, even when the process dies part-way: the bytes go to a temporary file in the same
// directory, which is flushed to disk and renamed over the old file.

#include <string>
#include <string_view>

// Writes bytes as the new contents of path; returns false, with the old file left as it was
// and no temporary file left behind, when that cannot be done. A symbolic link at path stays
// and the file it points to is replaced; the old file's permission bits and owner are kept
// (a new file gets 0666 less the umask). A read-only file (no write bit), a directory that
// cannot be written and anything but a regular file at path are refused, for root as well.
bool replaceFileContents(const std::string& path, std::string_view bytes);
