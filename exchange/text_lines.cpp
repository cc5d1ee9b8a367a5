/*
 * Answers small questions about bytes in memory without copying them; a trimmed view points into
 * the caller's buffer and is valid only as long as that is. forEachLine does the splitting for
 * startsWithLine and countLines, while endsWithLine searches from the back. Case is folded for A
 * to Z alone, so other bytes must match exactly and the locale plays no part.
 */
#include "exchange/text_lines.h"

namespace {

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Calls f(line) for each line, line ends left out; f returns false to stop.
template <class F> void forEachLine(std::string_view bytes, F f) {
    std::size_t start = 0;
    // A line end closes a line and does not open another: "a\n" is one line, "a\n\nb" is three,
    // and empty input gives no call at all.
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') {
            ++end;
        }
        if (!f(bytes.substr(start, end - start))) {
            return;
        }
        // Steps onto the LF of a CR LF so that start passes both. Otherwise "a\r\nb" would show an
        // empty line in between.
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
            bytes[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
    }
}

} // namespace

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowered(a[i]) != lowered(b[i])) {
            return false;
        }
    }
    return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
    // The size test must come first: with a longer suffix the subtraction would wrap around and
    // substr would throw.
    return text.size() >= suffix.size() &&
           equalsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isUtf8Text(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0) {
            return false;
        }
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t value = 0;
        // The lead byte gives the length and the top bits of the value. 0xC0 and 0xC1 could only
        // begin overlong forms, and bytes above 0xF4 only values out of range, so they are refused
        // below along with stray continuation bytes.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            value = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            value = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            value = c & 0x07u;
        } else {
            return false;
        }
        // A sequence cut off by the end of the input fails here, before the loop would read past
        // it.
        if (i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0u) != 0x80u) {
                return false;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            value = (value << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((length == 3 && value < 0x800) || (length == 4 && value < 0x10000) ||
            (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

bool startsWithLine(std::string_view bytes, std::string_view line) {
    // Stays false when there is no line or all are blank. In the callback, true moves on past a
    // blank line and false stops at the first one with content.
    bool found = false;
    forEachLine(bytes, [&](std::string_view text) {
        const std::string_view trimmed = trimmedBlanks(text);
        if (trimmed.empty()) {
            return true;
        }
        found = equalsNoCase(trimmed, line);
        return false;
    });
    return found;
}

bool endsWithLine(std::string_view bytes, std::string_view line) {
    // Trimming the whole input first removes blank lines at the end, so the last break left stands
    // right before the last line with content. With no break left, the whole text is that line.
    const std::string_view trimmed = trimmedBlanks(bytes);
    const std::size_t lastBreak = trimmed.find_last_of("\r\n");
    const std::string_view last =
        lastBreak == std::string_view::npos ? trimmed : trimmed.substr(lastBreak + 1);
    return equalsNoCase(trimmedBlanks(last), line);
}

TextLineCounts countLines(std::string_view bytes, std::string_view prefix) {
    TextLineCounts counts;
    forEachLine(bytes, [&](std::string_view text) {
        ++counts.lines;
        // The line is compared untrimmed, so one that starts with a space does not match a prefix
        // that starts with a letter.
        if (startsWithNoCase(text, prefix)) {
            ++counts.matching;
        }
        return true;
    });
    return counts;
}
