/*
 * Turns XPM lines into an image in one pass over the header, the colour lines and the pixel rows,
 * giving up with a null image at the first thing it cannot read. The header's counts fix where
 * each section starts, so they are checked against the number of lines before any is indexed.
 * Colours go into a vector sorted by key, which each pixel then searches. Words and keys are views
 * into the caller's lines, which must outlive the call but are not kept after it.
 */
#include "resources/xpm_image.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Splits text into its blank-separated words.
std::vector<std::string_view> wordsOf(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isBlank(text[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && !isBlank(text[i])) {
            ++i;
        }
        // Trailing blanks leave an empty word here, which is dropped.
        if (i > start) {
            words.push_back(text.substr(start, i - start));
        }
    }
    return words;
}

// The whole word must be a decimal number from 1 up to what an int holds: "12x", "+5", "0" and an
// overflowing value all give nothing.
std::optional<int> positiveNumber(std::string_view word) {
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value <= 0) {
        return std::nullopt;
    }
    return value;
}

// Setting bit 0x20 lowers ASCII capitals, so "None" and "NONE" match too.
bool isNone(std::string_view word) {
    constexpr std::string_view kNone = "none";
    return std::equal(word.begin(), word.end(), kNone.begin(), kNone.end(),
                      [](char a, char b) { return (a | 0x20) == b; });
}

// #RGB, #RRGGBB, #RRRGGGBBB or #RRRRGGGGBBBB; each channel keeps its top eight bits, a
// one-digit channel repeats its digit.
std::optional<QRgb> hexColour(std::string_view word) {
    // Lengths 4, 7, 10 and 13 pass, which is one to four digits a channel.
    if (word.size() < 4 || word.front() != '#' || (word.size() - 1) % 3 != 0 || word.size() > 13) {
        return std::nullopt;
    }
    const std::size_t digits = (word.size() - 1) / 3;
    std::array<int, 3> channels{};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const char* first = word.data() + 1 + channel * digits;
        const char* last = first + digits;
        unsigned value = 0;
        const auto [end, error] = std::from_chars(first, last, value, 16);
        if (error != std::errc() || end != last) {
            return std::nullopt;
        }
        const int wide = static_cast<int>(value);
        // One digit F becomes 15 * 17 = 255; three digits ABC shift right by 4 to AB, four by 8,
        // two not at all.
        channels[channel] = digits == 1 ? wide * 17 : wide >> (4 * (digits - 2));
    }
    return qRgb(channels[0], channels[1], channels[2]);
}

// The key is a view into its colour line, not a copy.
struct Colour {
    std::string_view key;
    QRgb rgb;
};

// The colour a colour line gives its key: the colour visual's ("c") if it has one, else the
// grey or mono one, as an XPM reader chooses. Nothing when it names none this reader reads.
std::optional<QRgb> colourOfLine(std::string_view rest, bool& transparent) {
    const std::vector<std::string_view> words = wordsOf(rest);
    // What follows the key must be pairs of visual and colour, so a colour name of two words makes
    // the count odd and is refused.
    if (words.empty() || words.size() % 2 != 0) {
        return std::nullopt;
    }
    // The outer loop runs over visuals, so "m #000 c #FFF" gives white although "m" stands first.
    // The first visual found decides: if its colour is unreadable, the later ones are not tried.
    for (const std::string_view visual : {"c", "g", "g4", "m"}) {
        for (std::size_t i = 0; i < words.size(); i += 2) {
            if (words[i] != visual) {
                continue;
            }
            if (isNone(words[i + 1])) {
                // Only ever set, never cleared, so one None among the colour lines is enough to
                // give the whole image alpha.
                transparent = true;
                return qRgba(0, 0, 0, 0);
            }
            return hexColour(words[i + 1]);
        }
    }
    return std::nullopt;
}

} // namespace

QImage xpmImage(std::span<const char* const> lines) {
    if (lines.empty() || lines[0] == nullptr) {
        return {};
    }
    const std::vector<std::string_view> header = wordsOf(lines[0]);
    if (header.size() < 4) {
        return {};
    }
    const std::optional<int> width = positiveNumber(header[0]);
    const std::optional<int> height = positiveNumber(header[1]);
    const std::optional<int> colourCount = positiveNumber(header[2]);
    const std::optional<int> keyLength = positiveNumber(header[3]);
    // For 16 colours and 32 rows at least 49 lines are needed, the header included.
    if (!width || !height || !colourCount || !keyLength || *keyLength > 4 ||
        lines.size() < 1 + static_cast<std::size_t>(*colourCount) + *height) {
        return {};
    }

    const auto key = static_cast<std::size_t>(*keyLength);
    bool transparent = false;
    std::vector<Colour> colours;
    colours.reserve(static_cast<std::size_t>(*colourCount));
    for (int i = 0; i < *colourCount; ++i) {
        const char* line = lines[1 + static_cast<std::size_t>(i)];
        if (line == nullptr) {
            return {};
        }
        const std::string_view text(line);
        // The key is cut off by length, not split at blanks, because a blank may itself be a key
        // character.
        if (text.size() <= key) {
            return {};
        }
        const std::optional<QRgb> rgb = colourOfLine(text.substr(key), transparent);
        if (!rgb) {
            return {};
        }
        colours.push_back({text.substr(0, key), *rgb});
    }
    // Sorting serves the binary search below and brings equal keys together, so comparing
    // neighbours finds any duplicate.
    std::sort(colours.begin(), colours.end(),
              [](const Colour& a, const Colour& b) { return a.key < b.key; });
    const auto twice =
        std::adjacent_find(colours.begin(), colours.end(),
                           [](const Colour& a, const Colour& b) { return a.key == b.key; });
    if (twice != colours.end()) {
        return {};
    }

    const auto rowLength = static_cast<std::size_t>(*width) * key;
    const std::size_t firstRow = 1 + colours.size();
    // All rows are measured before the image is allocated, and the substr calls below then stay
    // within their row. Characters past rowLength are ignored.
    for (int y = 0; y < *height; ++y) {
        const char* row = lines[firstRow + static_cast<std::size_t>(y)];
        if (row == nullptr || std::string_view(row).size() < rowLength) {
            return {};
        }
    }
    QImage image(*width, *height, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    for (int y = 0; y < *height; ++y) {
        const std::string_view row(lines[firstRow + static_cast<std::size_t>(y)]);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < *width; ++x) {
            const std::string_view pixel = row.substr(static_cast<std::size_t>(x) * key, key);
            // lower_bound gives the first key not less than the pixel's, which may be another key,
            // hence the equality test.
            const auto found = std::lower_bound(
                colours.begin(), colours.end(), pixel,
                [](const Colour& colour, std::string_view k) { return colour.key < k; });
            if (found == colours.end() || found->key != pixel) {
                return {};
            }
            out[x] = found->rgb;
        }
    }
    return image;
}
