#pragma once
// The single-byte Windows code pages the data files can be in. Bytes below 0x80 are ASCII in
// each; the tables give the upper half.

#include <QString>

#include <string>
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
QString codePageName(CodePage page);

// Every byte maps to one character. A byte the code page leaves undefined maps to a
// character that no text typed by a user holds: 0x80..0x9F to the control character of the
// same value, 0xA0..0xFF to U+F700 + the byte (private use), so any byte string survives the
// trip to text and back unchanged.
QString decodeCodePage(CodePage page, std::string_view bytes);

// One byte per character; a character the code page cannot hold (a surrogate pair counting
// as one character) becomes '?'. Callers that must not lose text check canHold first.
std::string encodeCodePage(CodePage page, const QString& text);

// True when the character (a Unicode code point) has a byte in the code page.
bool canHold(CodePage page, char32_t character);

// The first character of text the code page cannot hold, as a code point, or 0 when it can
// hold them all. A lone surrogate counts as a character it cannot hold.
char32_t firstUnheld(CodePage page, const QString& text);
