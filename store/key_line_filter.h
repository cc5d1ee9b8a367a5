#pragma once
// A quick test of which lines of a settings section need a closer look when one key is sought.
// A line can only be a section line or hold the key if it starts with a blank, a CR or "[", or
// if its first characters are the key's first characters in some ASCII case; every other line
// is passed over. The line ends are found a block of bytes at a time, not line by line.

#include <cstddef>
#include <cstdint>
#include <string_view>

class KeyLineFilter {
public:
    // key as looked up: blanks around it already dropped.
    explicit KeyLineFilter(std::string_view key);

    // The start of the first line at or after lineStart (itself the start of a line) that may
    // be a section line or hold the key; content.size() when there is none.
    std::size_t nextLineThatMayMatch(std::string_view content, std::size_t lineStart) const;

    // Whether the line starting at line (with available bytes from there to the content's
    // end, at least 1) may be a section line or hold the key.
    bool mayMatchAt(const char* line, std::size_t available) const;

private:
    std::size_t scanWide(const char* data, std::size_t size, std::size_t from,
                         std::size_t& examinedUpTo) const;

    static constexpr std::size_t kTested = 4; // leading key characters compared
    std::size_t tested_ = 0;
    unsigned char fold_[kTested] = {};   // 0x20 where the key character is a letter
    unsigned char wanted_[kTested] = {}; // the key character, in lower case
    std::uint32_t foldWord_ = 0;
    std::uint32_t usedWord_ = 0;
    std::uint32_t wantedWord_ = 0;
};
