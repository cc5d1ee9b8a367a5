#pragma once
// The text rules of the two data files, apart from reading and writing them.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::size_t kListEntryLimit = 255;

// The entries of a list file: one per line, a line ending at CR LF, LF or CR, the last line
// with or without a line end; byte 26 ends the file; an entry keeps the first 255 bytes of its
// line. Every other byte, NUL and tab included, belongs to its entry.
std::vector<std::string> listEntriesOf(std::string_view bytes);

// The bytes of a list file: each entry followed by CR LF.
std::string listFileBytes(const std::vector<std::string>& list);

// The notes text of a notes file's bytes: cut before the first NUL, every line end made CR LF.
std::string notesTextOf(std::string_view bytes);
