#pragma once
// The single-byte Windows code pages the data files can be in, as tables: plain C++, no Qt.
// Bytes below 0x80 are ASCII in each. The conversion of whole texts to and from QString is
// in core/code_page_text.h.

#include <array>
#include <string_view>

enum class CodePage {
    windows1250, // Central European
    windows1251, // Cyrillic
    windows1252, // Western European, and the default
    windows1253, // Greek
    windows1254, // Turkish
    windows1257, // Baltic
};

// "Windows-1250" and so on.
std::string_view codePageName(CodePage page);

// The character (one UTF-16 unit) of each of the 256 bytes. A byte the code page leaves
// undefined maps to a character that no text typed by a user holds: 0x80..0x9F to the
// control character of the same value, 0xA0..0xFF to U+F700 + the byte (private use), so any
// byte string survives the trip to text and back unchanged.
using ByteCharacters = std::array<char16_t, 256>;
const ByteCharacters& byteCharacters(CodePage page);

// The byte of a character (a Unicode code point), or -1 when the code page has none (a
// surrogate never has one).
int byteOf(CodePage page, char32_t character);

// True when the character has a byte in the code page.
bool canHold(CodePage page, char32_t character);
