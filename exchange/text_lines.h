#pragma once
// Quick looks at a text file's lines before a reader is given it: whether it is UTF-8 text,
// how it begins and ends, how many lines begin a given way. Lines end with LF, CR LF or CR;
// names are compared without regard to ASCII case, blanks around a line ignored.

#include <cstddef>
#include <string_view>

// Valid UTF-8 with no NUL byte.
bool isUtf8Text(std::string_view bytes);

// Whether the first line that is not blank is the given one.
bool startsWithLine(std::string_view bytes, std::string_view line);
// Whether the last line that is not blank is the given one.
bool endsWithLine(std::string_view bytes, std::string_view line);

struct TextLineCounts {
    std::size_t lines = 0;
    std::size_t matching = 0; // lines that begin with the prefix
};
TextLineCounts countLines(std::string_view bytes, std::string_view prefix);

// ASCII case ignored.
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
bool endsWithNoCase(std::string_view text, std::string_view suffix);
std::string_view trimmedBlanks(std::string_view text);
