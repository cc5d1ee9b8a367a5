#pragma once
// The notes file and the picture list file, each loaded and saved whole. A save replaces the
// file atomically, holding the directory's lock; when the program does not hold the file's
// contents (its load failed, or it was there at start-up and was never loaded, see
// unloaded_files.h), the save first keeps the old file under a backup name of its own
// (backup_files.h), never replacing an earlier backup.

#include "store/unloaded_files.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The longest notes text that loads, counted as it is stored (CR LF line ends), so that what
// loads can always be saved and loaded again.
inline constexpr std::size_t kNotesLimit = 32758;
// The largest list file that is read: a million entries of 64 bytes. A larger file, or one
// without end, fails to load as one that cannot be opened.
inline constexpr std::size_t kListFileLimit = 64 * 1024 * 1024;

// Each entry followed by CR LF. Throws FileCreateError ("Cannot create file <path>").
void saveList(const std::vector<std::string>& list, const std::string& path);
// The entries of the file, one per line. Throws FileOpenError ("Cannot open file <path>"),
// also for a file over kListFileLimit bytes.
std::vector<std::string> loadList(const std::string& path);
// As loadList when a regular file is at path at the moment it is opened; nullopt when none is
// (missing, or a directory), which spares the callers a separate test that the file may
// outlive by a moment.
std::optional<std::vector<std::string>> loadListIfPresent(const std::string& path);
// The text exactly as given. Throws FileCreateError.
void saveNotes(std::string_view text, const std::string& path);
// The text with CR LF line ends, cut before the first NUL. Throws FileOpenError, or
// TextTooLongError ("Text greater than 32K") for a file over kNotesLimit bytes or whose text
// is longer than that with its line ends made CR LF.
std::string loadNotes(const std::string& path);
// True when a regular file (or a link to one) is at path; a directory does not count.
bool fileExists(const std::string& path);
