#pragma once
// The settings file's text, read and edited in memory. A line whose first non-blank character
// is "[" starts a section named by what follows up to "]"; any other line with an "=" is a key,
// named by what stands before the first "=", whose value is the rest of the line. Names are
// compared without regard to ASCII case, blanks around them ignored; every other line is kept
// but means nothing. Lines end with LF, optionally preceded by CR.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kProfileNameLimit = 127;

// A section or key name as looked up and written: CR and LF become spaces, blanks around it
// are dropped, and it is cut to its first 127 characters.
class ProfileName {
public:
    explicit ProfileName(std::string_view name);
    std::string_view view() const { return {text_, length_}; }
    // Whether a name as it stands in the file is this name.
    bool matches(std::string_view fileName) const;

private:
    char text_[kProfileNameLimit];
    std::size_t length_ = 0;
};

// The value of key in section, as stored (nothing trimmed, any length); nullopt when the
// section or the key is missing. The first such key of the first such sections wins.
std::optional<std::string_view>
findProfileValue(std::string_view content, const ProfileName& section, const ProfileName& key);
// The same search looking at every line of the section in turn: what findProfileValue, which
// passes over lines that cannot hold the key, is checked against.
std::optional<std::string_view> findProfileValueLineByLine(std::string_view content,
                                                           const ProfileName& section,
                                                           const ProfileName& key);

// The content with key in section set to value: the value of the key that a read finds is
// replaced in place; a missing key is added after the last key of the section, a missing
// section at the end. Every other byte stays. CR and LF in the value become spaces, so a value
// can never start another line.
std::string withProfileValue(std::string_view content, const ProfileName& section,
                             const ProfileName& key, std::string_view value);
