// The settings search that passes over lines finds what the search looking at every line
// finds, wherever the lines that matter fall among the blocks the search reads at a time.
#include "store/key_line_filter.h"
#include "store/profile_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace {

// Filler lines of other keys, some starting like the keys looked up, of varying length.
std::string filler(std::size_t bytes) {
    // In DATES, lookups of 0101 and 12 can be answered from here; 1230, 123, Scroll and sCROLLSPEE
    // instead differ from a looked-up key at or near its end.
    static const char* const kLines[] = {"0101=a day\r\n", "1230=close\r\n", "12=short\r\n",
                                         "x=1\n",          "Scroll=no\r\n",  "sCROLLSPEE=9\r\n",
                                         "; 1231=no\r\n",  "\r\n",           "123=\r\n"};
    std::string text;
    // Whole lines are added until the length is reached, then the text is cut to exactly that many
    // bytes and given a line end. filler(14) is the 12 bytes of the first line, the characters 12,
    // and CR LF; filler(0) is one empty line.
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        text += kLines[i % std::size(kLines)];
    }
    return text.substr(0, bytes) + "\r\n";
}

// The last two are edge cases: [x begins like a section line, and the empty key has no first
// character to filter on.
const char* const kKeys[] = {"1231", "ScrollSpeed", "k", "a b", "12", "0101", "[x", ""};

// The parts whose position matters: what stands after the filler in the section.
const char* const kTails[] = {
    "1231=first\r\n1231=second\r\n",
    " 1231=blank before\r\n1231=plain\r\n",
    "\t1231 =tab before\r\n",
    "\r1231=CR before\r\n",
    "SCROLLSPEED=upper\r\nscrollspeed=lower\r\n",
    " scrollSpeed\t= mixed\r\n",
    "a\rb=CR for the space\r\na b=space\r\n",
    "[DATES]\r\n1231=second section of the name\r\n",
    "[Other]\r\n1231=other section\r\n[dates]\r\n1231=third\r\n",
    "  [ dates ]\r\n12=after a blank section line\r\n",
    "K=upper one letter\r\nk=lower\r\n",
    "1231",
    "1231=no final line end",
    "1231\r\n=not a key\r\n",
    "\xE9"
    "1231=after a high byte\r\n",
    "=empty name\r\n",
    "[x=bracket key\r\n",
    "12\x00"
    "3=NUL\r\n1231=after NUL\r\n",
    "1231"
    "                                                                                    "
    "                                                    zz=name cut to 127\r\n",
};

// 1231 also stands under SETTINGS, so a lookup in DATES that lost track of sections would return
// "not here". The fixed part is 36 bytes and the filler adds its own line end, so the tail starts
// at byte 38 + fillerBytes.
std::string sectioned(std::size_t fillerBytes, std::string_view tail) {
    return "[SETTINGS]\r\n1231=not here\r\n[DATES]\r\n" + filler(fillerBytes) + std::string(tail);
}

TEST(KeyLineFilter, FindsWhatTheLineByLineSearchFinds) {
    // Growing the filler by one byte moves the start of the tail through offsets 38 to 237, so it
    // meets a block border at every distance for blocks of up to 200 bytes.
    for (std::size_t fill = 0; fill < 200; fill += 1) {
        for (const char* tail : kTails) {
            for (const std::string& content :
                 {sectioned(fill, tail), sectioned(fill, std::string(tail) + filler(fill))}) {
                for (const char* key : kKeys) {
                    for (const char* section : {"DATES", "Other", "SETTINGS"}) {
                        const ProfileName s(section);
                        const ProfileName k(key);
                        ASSERT_EQ(findProfileValue(content, s, k),
                                  findProfileValueLineByLine(content, s, k))
                            << "filler " << fill << ", key \"" << key << "\", section " << section
                            << ", tail \"" << tail << "\"";
                    }
                }
            }
        }
    }
}

// The values the tricky tails give, so both searches cannot be wrong the same way.
TEST(KeyLineFilter, TheFirstMatchingLineWinsBehindLongFiller) {
    struct Case {
        const char* tail;
        const char* key;
        std::optional<std::string> expected;
    };
    // A blank or CR before the name is skipped and a CR inside it equals a space, but what follows
    // the equals sign is kept: "= mixed" gives " mixed". A key line without an equals sign gives
    // no value.
    const Case cases[] = {
        {" 1231=blank before\r\n1231=plain\r\n", "1231", "blank before"},
        {"\r1231=CR before\r\n", "1231", "CR before"},
        {" scrollSpeed\t= mixed\r\n", "ScrollSpeed", " mixed"},
        {"a\rb=CR for the space\r\na b=space\r\n", "a b", "CR for the space"},
        {"[DATES]\r\n1231=second section of the name\r\n", "1231", "second section of the name"},
        {"[Other]\r\n1231=other section\r\n[dates]\r\n1231=third\r\n", "1231", "third"},
        {"K=upper one letter\r\nk=lower\r\n", "k", "upper one letter"},
        {"1231=no final line end", "1231", "no final line end"},
        {"1231", "1231", std::nullopt},
        {"\xE9"
         "1231=after a high byte\r\n",
         "1231", std::nullopt},
    };
    // No filler line has a key used in these cases, so a value found in DATES must come from the
    // tail.
    for (std::size_t fill : {0, 63, 64, 65, 130, 1000}) {
        for (const Case& c : cases) {
            EXPECT_EQ(
                findProfileValue(sectioned(fill, c.tail), ProfileName("dates"), ProfileName(c.key)),
                c.expected)
                << "filler " << fill << ", tail \"" << c.tail << "\"";
        }
    }
}

// Every line the filter passes over starts neither with a blank, CR or "[" nor with the key's
// first characters in some case.
TEST(KeyLineFilter, PassesOverOnlyLinesThatCannotMatter) {
    std::string content = filler(3000);
    for (const char* tail : kTails) {
        content += std::string(tail) + "\n" + filler(97);
    }
    for (const char* key : kKeys) {
        const ProfileName name(key);
        const KeyLineFilter filter(name.view());
        std::vector<std::size_t> looked;
        // Walks as a search would: take the line offered, then ask again from just behind its line
        // feed. A result at or past the end of the text means no line is left.
        for (std::size_t pos = 0;
             (pos = filter.nextLineThatMayMatch(content, pos)) < content.size();) {
            looked.push_back(pos);
            const std::size_t lf = content.find('\n', pos);
            pos = lf == std::string::npos ? content.size() : lf + 1;
        }
        std::size_t next = 0;
        for (std::size_t start = 0; start < content.size();) {
            const std::string_view line =
                std::string_view(content).substr(start, name.view().size());
            bool matters =
                std::string_view(" \t\r[").find(content[start]) != std::string_view::npos;
            matters = matters || name.matches(line);
            while (next < looked.size() && looked[next] < start) {
                ++next;
            }
            // The check goes one way: stopping at a line that cannot match only costs time, while
            // passing over one that matters would lose a value.
            if (matters) {
                ASSERT_TRUE(next < looked.size() && looked[next] == start)
                    << "key \"" << key << "\", line at " << start;
            }
            const std::size_t lf = content.find('\n', start);
            start = lf == std::string::npos ? content.size() : lf + 1;
        }
    }
}

} // namespace
