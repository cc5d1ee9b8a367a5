#pragma once
// The temporary files that saves killed part-way leave beside the program's files.

#include <string>
#include <string_view>
#include <vector>

// Whether name is that of a temporary file of a save of fileName: "." + fileName + "." and six
// letters or digits + ".tmp".
bool isTemporaryNameOf(std::string_view name, std::string_view fileName);

// Removes from directory the regular files named as temporary files of the given file names.
// Only while it holds the directory's lock, taken without waiting: a running copy of the
// program holds that lock for as long as its save's temporary file exists, so a save in
// progress is never touched. A directory that does not exist (yet) has nothing to remove.
// Returns the number of files removed.
int removeStaleTemporaryFiles(const std::string& directory,
                              const std::vector<std::string>& fileNames);
