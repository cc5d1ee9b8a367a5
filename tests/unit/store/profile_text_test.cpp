/*
 * Runs two tables of cases against findProfileValue and withProfileValue, which read and edit
 * INI-style text held in a string, so no file is touched. Section and key names pass through
 * ProfileName first, and a row may give them with blanks around them or too long. The lookup table
 * fixes how stored lines are read. The edit table gives the whole text before and after, so a
 * stray change to an unrelated byte fails the row. Each edited text is then read back with
 * findProfileValue, which ties the writer to the reader.
 */
#include "store/profile_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One lookup. content is the raw text with its line ends spelled out, and expected tells a missing
// key (nullopt) from a key with nothing after its equals sign (an empty string).
struct FindCase {
    const char* name;
    std::string content;
    std::string section;
    std::string key;
    std::optional<std::string> expected;
};

// In the row with 130 letters k the stored name is cut to its first 127. The lookup name, 127
// letters k and then zzz, is cut at the same place, so the two match. In the last row the names
// differ only in their first byte, C9 against E9; case is ignored for ASCII letters alone, so
// nothing is found.
const FindCase kFindCases[] = {
    {"simple", "[A]\r\nk=v\r\n", "A", "k", "v"},
    {"LF line ends", "[A]\nk=v\n", "A", "k", "v"},
    {"no final line end", "[A]\r\nk=v", "A", "k", "v"},
    {"lone CR at end is a line end", "[A]\r\nk=v\r", "A", "k", "v"},
    {"section case", "[settings]\r\nk=v\r\n", "SETTINGS", "k", "v"},
    {"key case", "[A]\r\nscrollspeed=100\r\n", "A", "ScrollSpeed", "100"},
    {"blanks around section name", "  [ A\t]  \r\nk=v\r\n", "A", "k", "v"},
    {"blanks around key name", "[A]\r\n \tk  =v\r\n", "A", "k", "v"},
    {"lookup name blanks ignored", "[A]\r\nk=v\r\n", " A ", " k ", "v"},
    {"value kept exactly", "[A]\r\nk= \"v\"  \r\n", "A", "k", " \"v\"  "},
    {"equals in value", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
    {"empty value", "[A]\r\nk=\r\n", "A", "k", ""},
    {"missing key", "[A]\r\nk=v\r\n", "A", "x", std::nullopt},
    {"missing section", "[A]\r\nk=v\r\n", "B", "k", std::nullopt},
    {"key of another section", "[A]\r\nk=v\r\n[B]\r\nx=1\r\n", "B", "k", std::nullopt},
    {"key before any section", "k=v\r\n[A]\r\n", "A", "k", std::nullopt},
    {"second section", "[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\n", "B", "k", "2"},
    {"blank lines inside", "[A]\r\n\r\n\r\nk=v\r\n", "A", "k", "v"},
    {"comment line ignored", "[A]\r\n; k=no\r\nk=v\r\n", "A", "k", "v"},
    {"first of duplicate keys", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "1"},
    {"repeated section searched on", "[A]\r\nx=1\r\n[B]\r\n[A]\r\nk=2\r\n", "A", "k", "2"},
    {"bracket inside a value is no section", "[A]\r\nx=[B]\r\nk=v\r\n", "A", "k", "v"},
    {"bracket inside a value of another section", "[B]\r\nx= [A]\r\n[A]\r\nk=v\r\n", "A", "k", "v"},
    {"section without closing bracket", "[A\r\nk=v\r\n", "A", "k", "v"},
    {"text after closing bracket", "[A] ; note\r\nk=v\r\n", "A", "k", "v"},
    {"empty section name", "[]\r\nk=v\r\n", "", "k", "v"},
    {"line without equals ignored", "[A]\r\njunk\r\nk=v\r\n", "A", "k", "v"},
    {"empty content", "", "A", "k", std::nullopt},
    {"CR inside a line is kept", "[A]\r\nk=a\rb\r\n", "A", "k", "a\rb"},
    {"key name cut to 127", "[A]\r\n" + std::string(130, 'k') + "=v\r\n", "A",
     std::string(127, 'k') + "zzz", "v"},
    {"non-ASCII letters compared exactly", "[A]\r\n\xC9t\xE9=v\r\n", "A", "\xE9t\xE9",
     std::nullopt},
};

TEST(ProfileText, FindsTheStoredValue) {
    for (const FindCase& c : kFindCases) {
        // Puts the row's name into a failure report, since one EXPECT serves the whole table.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findProfileValue(c.content, ProfileName(c.section), ProfileName(c.key)),
                  c.expected);
    }
}

// One edit. section, key and value are given as a caller might pass them, before blanks, length or
// line breaks have been dealt with.
struct EditCase {
    const char* name;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

// A replaced value keeps its line's own end and name spelling, while added lines end in CR LF even
// among LF-only lines. A new key goes right below the last key of the first matching section: with
// x=1, a note and a blank line, it lands between x=1 and the note. A new section is set off by a
// blank line, and no second one is added when the text already ends in one. Line breaks in a value
// must become spaces, or the rest of the value would be read as lines of its own.
const EditCase kEditCases[] = {
    {"new file", "", "A", "k", "v", "[A]\r\nk=v\r\n"},
    {"replace in place", "[A]\r\nk=old\r\nz=1\r\n", "A", "k", "new", "[A]\r\nk=new\r\nz=1\r\n"},
    {"replace keeps LF line end and name spelling", "[a]\n  K =old\nz=1\n", "A", "k", "new",
     "[a]\n  K =new\nz=1\n"},
    {"replace keeps trailing text of other lines", "; top\r\n[A]\r\nk=\r\n", "A", "k", "x",
     "; top\r\n[A]\r\nk=x\r\n"},
    {"replace the value of a last line without line end", "[A]\r\nk=old", "A", "k", "new",
     "[A]\r\nk=new"},
    {"empty value keeps the key", "[A]\r\nk=old\r\n", "A", "k", "", "[A]\r\nk=\r\n"},
    {"new key after the last key", "[A]\r\nx=1\r\n; note\r\n\r\n[B]\r\n", "A", "k", "v",
     "[A]\r\nx=1\r\nk=v\r\n; note\r\n\r\n[B]\r\n"},
    {"new key in a section without keys", "[A]\r\n\r\n[B]\r\n", "A", "k", "v",
     "[A]\r\nk=v\r\n\r\n[B]\r\n"},
    {"new key after a last line without line end", "[A]\r\nx=1", "A", "k", "v",
     "[A]\r\nx=1\r\nk=v\r\n"},
    {"new key after a last line ending in CR", "[A]\r\nx=1\r", "A", "k", "v",
     "[A]\r\nx=1\r\nk=v\r\n"},
    {"new key goes to the first of repeated sections", "[A]\r\nx=1\r\n[B]\r\n[A]\r\ny=2\r\n", "A",
     "k", "v", "[A]\r\nx=1\r\nk=v\r\n[B]\r\n[A]\r\ny=2\r\n"},
    {"key of a repeated section replaced where it is read", "[A]\r\nx=1\r\n[B]\r\n[A]\r\nk=2\r\n",
     "A", "k", "v", "[A]\r\nx=1\r\n[B]\r\n[A]\r\nk=v\r\n"},
    {"new section after a blank line", "[A]\r\nx=1\r\n", "B", "k", "v",
     "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
    {"new section after a file ending in a blank line", "[A]\r\nx=1\r\n\r\n", "B", "k", "v",
     "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
    {"new section after a last line without line end", "[A]\r\nx=1", "B", "k", "v",
     "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
    {"new section after LF-only lines", "[A]\nx=1\n", "B", "k", "v",
     "[A]\nx=1\n\r\n[B]\r\nk=v\r\n"},
    {"keys before any section are not the section's", "k=1\r\n", "A", "k", "v",
     "k=1\r\n\r\n[A]\r\nk=v\r\n"},
    {"CR LF in value become spaces", "", "A", "k", "a\r\n[B]\r\nx=1", "[A]\r\nk=a  [B]  x=1\r\n"},
    {"lone LF in value becomes a space", "[A]\r\nk=1\r\n", "A", "k", "a\nb", "[A]\r\nk=a b\r\n"},
    {"CR LF in names become spaces", "", "A\r\nB", "k\ny", "v", "[A  B]\r\nk y=v\r\n"},
    {"names written trimmed and cut", "", "  A  ", std::string(130, 'k'), "v",
     "[A]\r\n" + std::string(127, 'k') + "=v\r\n"},
    {"long value written in full", "", "A", "k", std::string(300, 'v'),
     "[A]\r\nk=" + std::string(300, 'v') + "\r\n"},
};

TEST(ProfileText, EditsOneValueAndKeepsEveryOtherByte) {
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(c.name);
        const ProfileName section(c.section);
        const ProfileName key(c.key);
        const std::string after = withProfileValue(c.before, section, key, c.value);
        EXPECT_EQ(after, c.after);
        // The value as the reader should return it: each CR and each LF turns into one space, so a
        // CR LF pair gives two spaces and the length stays the same.
        std::string expectedValue = c.value;
        for (char& ch : expectedValue) {
            ch = (ch == '\r' || ch == '\n') ? ' ' : ch;
        }
        // Uses the same ProfileName objects as the edit, so a name that was trimmed, cut or
        // cleared of line breaks must be found in the form it was written.
        EXPECT_EQ(findProfileValue(after, section, key), expectedValue);
    }
}

} // namespace
