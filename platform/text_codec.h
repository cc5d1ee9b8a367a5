#pragma once
// Text is kept as Windows-1252 bytes in the files and converted only where it meets a
// widget; paths handed to the file system use the system's own encoding.

#include <QString>

#include <string>
#include <string_view>

// Every byte maps to one character. The five bytes the code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value, so any byte
// string survives the trip to text and back.
QString fromCp1252(std::string_view bytes);

// One byte per character; a character the code page lacks (a surrogate pair counting as one
// character) becomes '?'.
std::string toCp1252(const QString& text);

QString fromNativePath(const std::string& path);
std::string toNativePath(const QString& path);
