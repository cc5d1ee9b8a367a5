#include "store/profile_text.h"

#include "store/key_line_filter.h"

#include <cstring>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// CR and LF in a name stand for spaces, so they are trimmed like blanks.
bool isNameBlank(char c) {
    return isBlank(c) || c == '\r' || c == '\n';
}

char foldedNameChar(char c) {
    if (c == '\r' || c == '\n') {
        return ' ';
    }
    if (c >= 'A' && c <= 'Z') {
        return static_cast<char>(c - 'A' + 'a');
    }
    return c;
}

std::string_view trimmedName(std::string_view name) {
    while (!name.empty() && isNameBlank(name.front())) {
        name.remove_prefix(1);
    }
    if (name.size() > kProfileNameLimit) {
        name = name.substr(0, kProfileNameLimit);
    }
    while (!name.empty() && isNameBlank(name.back())) {
        name.remove_suffix(1);
    }
    return name;
}

std::size_t offsetOf(std::string_view content, const void* at) {
    return static_cast<std::size_t>(static_cast<const char*>(at) - content.data());
}

struct Line {
    std::size_t begin;
    std::size_t end;  // where the line end (LF or CR LF) begins
    std::size_t next; // where the next line begins; the content's size after the last line
};

Line lineAt(std::string_view content, std::size_t begin) {
    const void* lf = std::memchr(content.data() + begin, '\n', content.size() - begin);
    const std::size_t next = lf != nullptr ? offsetOf(content, lf) + 1 : content.size();
    std::size_t end = lf != nullptr ? next - 1 : content.size();
    if (end > begin && content[end - 1] == '\r') {
        --end;
    }
    return {begin, end, next};
}

// The start of the line after the one holding pos.
std::size_t nextLine(std::string_view content, std::size_t pos) {
    const void* lf = std::memchr(content.data() + pos, '\n', content.size() - pos);
    return lf != nullptr ? offsetOf(content, lf) + 1 : content.size();
}

bool endsWithLineFeed(std::string_view content, const Line& line) {
    return line.next > line.begin && content[line.next - 1] == '\n';
}

enum class LineKind { other, section, key };

struct LineMeaning {
    LineKind kind = LineKind::other;
    std::string_view name;      // the section's or key's name as it stands
    std::size_t valueBegin = 0; // for a key: where its value begins in the content
};

LineMeaning meaningOf(std::string_view content, const Line& line) {
    const std::string_view text = content.substr(line.begin, line.end - line.begin);
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first])) {
        ++first;
    }
    if (first < text.size() && text[first] == '[') {
        std::string_view inner = text.substr(first + 1);
        const std::size_t close = inner.find(']');
        if (close != std::string_view::npos) {
            inner = inner.substr(0, close);
        }
        return {LineKind::section, inner, 0};
    }
    const void* equals = std::memchr(text.data(), '=', text.size());
    if (equals == nullptr) {
        return {};
    }
    const std::size_t at = offsetOf(text, equals);
    return {LineKind::key, text.substr(0, at), line.begin + at + 1};
}

struct SectionLine {
    std::size_t begin;
    std::size_t bracket;
};

// The next section line at or after from (a line start). Searching for "[" skips the lines of
// other sections without looking at each of them.
std::optional<SectionLine> nextSectionLine(std::string_view content, std::size_t from) {
    std::size_t searchFrom = from;
    while (searchFrom < content.size()) {
        const void* hit =
            std::memchr(content.data() + searchFrom, '[', content.size() - searchFrom);
        if (hit == nullptr) {
            return std::nullopt;
        }
        const std::size_t bracket = offsetOf(content, hit);
        std::size_t lineBegin = bracket;
        while (lineBegin > 0 && isBlank(content[lineBegin - 1])) {
            --lineBegin;
        }
        if (lineBegin == 0 || content[lineBegin - 1] == '\n') {
            return SectionLine{lineBegin, bracket};
        }
        searchFrom = bracket + 1;
    }
    return std::nullopt;
}

// Whether the name that begins at pos (a section's after its "[", or a key's at its line start)
// certainly differs from wanted. The first characters alone settle most lines of other
// sections and keys; when they do not, the line is parsed in full.
bool certainlyDiffers(std::string_view content, std::size_t pos, std::string_view wanted) {
    while (pos < content.size() && content[pos] != '\n' && isNameBlank(content[pos])) {
        ++pos;
    }
    for (std::size_t i = 0; i < wanted.size(); ++i, ++pos) {
        if (pos >= content.size() || foldedNameChar(content[pos]) != foldedNameChar(wanted[i])) {
            return true;
        }
    }
    return false;
}

std::string sanitisedValue(std::string_view value) {
    std::string text(value);
    for (char& c : text) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return text;
}

std::string keyLine(const ProfileName& key, std::string_view value) {
    std::string line(key.view());
    line += '=';
    line += sanitisedValue(value);
    line += "\r\n";
    return line;
}

// Ends the content's last line, if it has no line end yet.
void completeLastLine(std::string& content) {
    if (content.empty() || content.back() == '\n') {
        return;
    }
    content += content.back() == '\r' ? "\n" : "\r\n";
}

// Whether the last line of content (which ends with LF) holds nothing but blanks.
bool lastLineIsBlank(std::string_view content) {
    std::size_t end = content.size() - 1;
    if (end > 0 && content[end - 1] == '\r') {
        --end;
    }
    while (end > 0 && isBlank(content[end - 1])) {
        --end;
    }
    return end == 0 || content[end - 1] == '\n';
}

} // namespace

ProfileName::ProfileName(std::string_view name) {
    const std::string_view trimmed = trimmedName(name);
    for (char c : trimmed) {
        text_[length_++] = (c == '\r' || c == '\n') ? ' ' : c;
    }
}

bool ProfileName::matches(std::string_view fileName) const {
    const std::string_view other = trimmedName(fileName);
    if (other.size() != length_) {
        return false;
    }
    for (std::size_t i = 0; i < length_; ++i) {
        if (foldedNameChar(other[i]) != foldedNameChar(text_[i])) {
            return false;
        }
    }
    return true;
}

namespace {

// The search of both finds below. skipLines(pos) gives the first line at or after the line
// start pos that needs looking at: lines it passes over are neither section lines nor the key.
template <typename SkipLines>
std::optional<std::string_view> findValue(std::string_view content, const ProfileName& section,
                                          const ProfileName& key, const SkipLines& skipLines) {
    std::size_t from = 0;
    for (;;) {
        const std::optional<SectionLine> sectionLine = nextSectionLine(content, from);
        if (!sectionLine) {
            return std::nullopt;
        }
        if (certainlyDiffers(content, sectionLine->bracket + 1, section.view())) {
            from = sectionLine->bracket + 1;
            continue;
        }
        const Line header = lineAt(content, sectionLine->begin);
        std::size_t pos = header.next;
        if (section.matches(meaningOf(content, header).name)) {
            while ((pos = skipLines(pos)) < content.size()) {
                std::size_t first = pos;
                while (first < content.size() && isBlank(content[first])) {
                    ++first;
                }
                if (first < content.size() && content[first] == '[') {
                    break;
                }
                if (!certainlyDiffers(content, first, key.view())) {
                    const Line line = lineAt(content, pos);
                    const LineMeaning meaning = meaningOf(content, line);
                    if (meaning.kind == LineKind::key && key.matches(meaning.name)) {
                        return content.substr(meaning.valueBegin, line.end - meaning.valueBegin);
                    }
                }
                pos = nextLine(content, first);
            }
        }
        from = pos;
    }
}

} // namespace

std::optional<std::string_view>
findProfileValue(std::string_view content, const ProfileName& section, const ProfileName& key) {
    const KeyLineFilter filter(key.view());
    return findValue(content, section, key,
                     [&](std::size_t pos) { return filter.nextLineThatMayMatch(content, pos); });
}

std::optional<std::string_view> findProfileValueLineByLine(std::string_view content,
                                                           const ProfileName& section,
                                                           const ProfileName& key) {
    return findValue(content, section, key, [](std::size_t pos) { return pos; });
}

std::string withProfileValue(std::string_view content, const ProfileName& section,
                             const ProfileName& key, std::string_view value) {
    std::optional<Line> insertAfter; // the header or last key line of the first such section
    bool inSection = false;
    bool inFirstSection = false;
    for (std::size_t pos = 0; pos < content.size();) {
        const Line line = lineAt(content, pos);
        const LineMeaning meaning = meaningOf(content, line);
        if (meaning.kind == LineKind::section) {
            inFirstSection = false;
            inSection = section.matches(meaning.name);
            if (inSection && !insertAfter) {
                inFirstSection = true;
                insertAfter = line;
            }
        } else if (meaning.kind == LineKind::key && inSection) {
            if (key.matches(meaning.name)) {
                std::string result(content.substr(0, meaning.valueBegin));
                result += sanitisedValue(value);
                result += content.substr(line.end);
                return result;
            }
            if (inFirstSection) {
                insertAfter = line;
            }
        }
        pos = line.next;
    }

    if (insertAfter) {
        if (endsWithLineFeed(content, *insertAfter)) {
            std::string result(content.substr(0, insertAfter->next));
            result += keyLine(key, value);
            result += content.substr(insertAfter->next);
            return result;
        }
        std::string result(content);
        completeLastLine(result);
        result += keyLine(key, value);
        return result;
    }

    std::string result(content);
    completeLastLine(result);
    if (!result.empty() && !lastLineIsBlank(result)) {
        result += "\r\n";
    }
    result += '[';
    result += section.view();
    result += "]\r\n";
    result += keyLine(key, value);
    return result;
}
