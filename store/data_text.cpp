/*
 * Converts between raw file bytes and the program's text, without touching the file system. Both
 * readers accept mixed line ends, first cut the input at their own end mark, and treat CR LF as
 * one end.
 */
#include "store/data_text.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kEndOfFile = 26;

} // namespace

std::vector<std::string> listEntriesOf(std::string_view bytes) {
    if (const void* end = std::memchr(bytes.data(), kEndOfFile, bytes.size())) {
        bytes =
            bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(end) - bytes.data()));
    }
    std::vector<std::string> entries;
    std::size_t pos = 0;
    // A final line end adds no entry, but an empty line does: "a\r\n\r\nb\r\n" gives "a", "" and
    // "b".
    while (pos < bytes.size()) {
        std::size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') {
            ++end;
        }
        // Only the entry is cut; pos still moves past the whole line, so the excess does not
        // become another entry.
        entries.emplace_back(bytes.substr(pos, std::min(end - pos, kListEntryLimit)));
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
            bytes[end + 1] == '\n') {
            ++end;
        }
        pos = end + 1;
    }
    return entries;
}

std::string listFileBytes(const std::vector<std::string>& list) {
    std::size_t size = 0;
    for (const std::string& entry : list) {
        size += entry.size() + 2;
    }
    std::string bytes;
    bytes.reserve(size);
    for (const std::string& entry : list) {
        bytes += entry;
        bytes += "\r\n";
    }
    return bytes;
}

std::string notesTextOf(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            text += "\r\n";
            // Skips the LF of a pair, so "\r\n" stays one line end while "\n\r" becomes two.
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            text += c;
        }
    }
    return text;
}
