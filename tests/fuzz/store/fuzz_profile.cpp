// The settings reader and writer on arbitrary file contents: the file and the in-memory text
// agree, a write reads back, and it changes no other key.
#include "fuzz_temp_dir.h"
#include "store/profile.h"
#include "store/profile_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

const char* const kSections[] = {"SETTINGS", "dates", " Other ", ""};
const char* const kKeys[] = {"ScrollSpeed", "0101", " x ", "1231", "a b", "K"};
// Passed to readString as the default, so a missing key reads differently from a key with an empty
// value.
constexpr std::string_view kMissing = "\x01(missing)";

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What a written value reads back as: cut to kProfileValueLimit, with CR and LF each replaced by
// one space, so "a\r\nb" becomes "a", two spaces, "b".
std::string storedForm(std::string_view value) {
    std::string text(value.substr(0, kProfileValueLimit));
    for (char& c : text) {
        c = (c == '\r' || c == '\n') ? ' ' : c;
    }
    return text;
}

// The reading rules done plainly, line by line, to check the faster search against.
std::string normalName(std::string_view name) {
    std::string text;
    for (char c : name) {
        c = (c == '\r' || c == '\n') ? ' ' : c;
        text += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // Leading blanks go before the cut and trailing ones after it. The 127 characters are thus
    // counted from the first non-blank, and a blank left at the cut is dropped too: 126 letters, a
    // blank and one more letter give the 126 letters.
    while (!text.empty() && blank(text.front())) {
        text.erase(0, 1);
    }
    text = text.substr(0, kProfileNameLimit);
    while (!text.empty() && blank(text.back())) {
        text.pop_back();
    }
    return text;
}

// Walks the lines once, with inSection telling whether the last heading seen has the wanted name.
// A later heading of the same name turns it on again, so a key absent from the first such section
// is still found in the second.
std::optional<std::string> referenceFind(std::string_view content, std::string_view section,
                                         std::string_view key) {
    bool inSection = false;
    while (!content.empty()) {
        const std::size_t lf = content.find('\n');
        std::string_view line = content.substr(0, lf);
        // A last line without LF uses up the rest; otherwise at least the LF is removed, so the
        // loop always ends.
        content.remove_prefix(lf == std::string_view::npos ? content.size() : lf + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t first = line.find_first_not_of(" \t");
        // Headings are tested before keys, so "[a=b]" opens a section and is never a key. Without
        // a "]" the name runs to the end of the line.
        if (first != std::string_view::npos && line[first] == '[') {
            const std::string_view inner = line.substr(first + 1);
            inSection = normalName(inner.substr(0, inner.find(']'))) == normalName(section);
            continue;
        }
        const std::size_t equals = line.find('=');
        if (inSection && equals != std::string_view::npos &&
            normalName(line.substr(0, equals)) == normalName(key)) {
            // Only the first "=" separates: "a=b=c" gives the value "b=c".
            return std::string(line.substr(equals + 1));
        }
    }
    return std::nullopt;
}

} // namespace

// Reads every section and key pair through four routes that must agree, makes one write, then
// checks the file's bytes and reads every pair again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzzTempDir() + "/VCalend.INI";
    writeFuzzFile(path, input);
    TIniFile ini(path);

    // The values as read from the file before the write; the last loop expects them back for every
    // key that was not written.
    std::string before[std::size(kSections)][std::size(kKeys)];
    for (std::size_t s = 0; s < std::size(kSections); ++s) {
        for (std::size_t k = 0; k < std::size(kKeys); ++k) {
            before[s][k] = ini.readString(kSections[s], kKeys[k], kMissing);
            const auto inMemory =
                findProfileValue(input, ProfileName(kSections[s]), ProfileName(kKeys[k]));
            const auto plain = referenceFind(input, kSections[s], kKeys[k]);
            if (inMemory.has_value() != plain.has_value() || (plain && *inMemory != *plain)) {
                std::abort();
            }
            if (findProfileValueLineByLine(input, ProfileName(kSections[s]),
                                           ProfileName(kKeys[k])) != inMemory) {
                std::abort();
            }
            // The in-memory search returns the value at any length, while readString is expected
            // to cut it, so the cut is made here before comparing.
            const std::string expected = inMemory
                                             ? std::string(inMemory->substr(0, kProfileValueLimit))
                                             : std::string(kMissing);
            if (before[s][k] != expected) {
                std::abort();
            }
        }
    }
    (void)ini.readInteger("SETTINGS", "ScrollSpeed", 200);
    (void)ini.readBool("SETTINGS", "ShowNotes", true);

    // The first two input bytes also choose the key to write: "A" (65) gives 65 % 4 = 1, "dates",
    // and "=" (61) gives 61 % 6 = 1, "0101". Shorter inputs fall back to index 0.
    const std::size_t section = size > 0 ? data[0] % std::size(kSections) : 0;
    const std::size_t key = size > 1 ? data[1] % std::size(kKeys) : 0;
    // size / 2 is never past the end, so substr cannot throw, even for empty input.
    const std::string value = input.substr(size / 2, 300);
    ini.writeString(kSections[section], kKeys[key], value);

    const ProfileName writtenSection(kSections[section]);
    const ProfileName writtenKey(kKeys[key]);
    if (fileBytes(path) != withProfileValue(input, writtenSection, writtenKey, value)) {
        std::abort();
    }
    for (std::size_t s = 0; s < std::size(kSections); ++s) {
        for (std::size_t k = 0; k < std::size(kKeys); ++k) {
            const std::string now = ini.readString(kSections[s], kKeys[k], kMissing);
            // The names are compared by the profile's own rule, not by index, so any table entry
            // that names the written key expects the new value.
            const bool written =
                writtenSection.matches(kSections[s]) && writtenKey.matches(kKeys[k]);
            if (now != (written ? storedForm(value) : before[s][k])) {
                std::abort();
            }
        }
    }
    if (std::distance(std::filesystem::directory_iterator(fuzzTempDir()),
                      std::filesystem::directory_iterator()) != 1) {
        std::abort(); // a temporary file was left behind
    }
    return 0;
}
