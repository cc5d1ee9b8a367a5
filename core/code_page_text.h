#pragma once
// Whole texts in one of the code pages (text/code_pages.h), to and from Qt's text.

#include "text/code_pages.h"

#include <QString>

#include <string>
#include <string_view>

// One character per byte, as byteCharacters gives it.
QString decodeCodePage(CodePage page, std::string_view bytes);

// One byte per character; a character the code page cannot hold (a surrogate pair counting
// as one character) becomes '?'. Callers that must not lose text check firstUnheld first.
std::string encodeCodePage(CodePage page, const QString& text);

// The first character of text the code page cannot hold, as a code point, or 0 when it can
// hold them all. A lone surrogate counts as a character it cannot hold.
char32_t firstUnheld(CodePage page, const QString& text);
