#pragma once
// The notes file and the picture list file, each loaded and saved whole. A save replaces the
// file atomically; when the file's last load in this process failed although it existed, the
// save first keeps the old file as path + ".bak".

#include "store/failed_loads.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kNotesLimit = 32758; // largest notes file that loads

// Each entry followed by CR LF. Throws FileCreateError ("Cannot create file <path>").
void saveList(const std::vector<std::string>& list, const std::string& path);
// The entries of the file, one per line. Throws FileOpenError ("Cannot open file <path>").
std::vector<std::string> loadList(const std::string& path);
// The text exactly as given. Throws FileCreateError.
void saveNotes(std::string_view text, const std::string& path);
// The text with CR LF line ends, cut before the first NUL. Throws FileOpenError, or
// TextTooLongError ("Text greater than 32K") for a file over kNotesLimit bytes.
std::string loadNotes(const std::string& path);
// True when a regular file (or a link to one) is at path; a directory does not count.
bool fileExists(const std::string& path);
