/*
 * Checks the settings file through TIniFile and the date message functions, comparing both the
 * values read and the exact bytes left on disk. Tests either build the file by writes or put bytes
 * in place behind an already open TIniFile, which works because each read goes back to the file.
 * One group starts from a hand-edited fixture to show that a write leaves the rest of the text as
 * it was. Others cover defaults, length limits, line breaks in values and failed writes.
 */
#include "store/date_messages.h"
#include "store/profile.h"
#include "store/store_errors.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The 0214 line has a key and no value: that is what clearing a date message leaves behind.
const std::string kWorkedExample = "[SETTINGS]\r\n"
                                   "ScrollSpeed=200\r\n"
                                   "ShowNotes=1\r\n"
                                   "ShowPictures=1\r\n"
                                   "ImagePosition=0\r\n"
                                   "\r\n"
                                   "[DATES]\r\n"
                                   "0101=Start of the year\r\n"
                                   "0214=\r\n";

// Swaps the first occurrence. A text that is not found fails the test and comes back unchanged, so
// a misspelt case cannot pass as a variation.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class ProfileTest : public StoreTest {
protected:
    std::string iniPath = temp.path("VCalend.INI");
    // Must stay below iniPath: members are initialised in the order they are declared, and this
    // one uses the path.
    TIniFile ini{iniPath};
};

TEST_F(ProfileTest, OpeningRecordsThePathOnly) {
    EXPECT_EQ(ini.fileName(), iniPath);
    EXPECT_TRUE(directoryEntries(temp.dir()).empty());
}

TEST_F(ProfileTest, BuildsTheWorkedExampleFromNothing) {
    ini.writeInteger("SETTINGS", "ScrollSpeed", 200);
    ini.writeBool("SETTINGS", "ShowNotes", true);
    ini.writeBool("SETTINGS", "ShowPictures", true);
    ini.writeInteger("SETTINGS", "ImagePosition", 0);
    WriteDateMessage(ini, "0101", "Start of the year");
    WriteDateMessage(ini, "0214", "Flowers");
    // Clearing empties the value but keeps the line, so the expected bytes end in 0214= and not
    // with the line for 0101.
    ClearDateMessage(ini, "0214");
    EXPECT_EQ(readBytes(iniPath), kWorkedExample);
    EXPECT_EQ(directoryEntries(temp.dir()), std::vector<std::string>{"VCalend.INI"});
}

TEST_F(ProfileTest, ReadsTheWorkedExampleAndItsVariations) {
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        int32_t scrollSpeed;
        bool showNotes;
    };
    // A text that is no valid integer gives the default of 200. 4294967396 is 2^32 + 100, so a
    // conversion that dropped the upper bits would show up as 100.
    const Case cases[] = {
        {"as written", "", "", 200, true},
        {"hexadecimal interval", "ScrollSpeed=200", "ScrollSpeed=0x64", 100, true},
        {"interval not a number", "ScrollSpeed=200", "ScrollSpeed=fast", 200, true},
        {"interval with a trailing blank", "ScrollSpeed=200", "ScrollSpeed=100 ", 200, true},
        {"interval with leading spaces", "ScrollSpeed=200", "ScrollSpeed=  100", 100, true},
        {"interval beyond 32 bits", "ScrollSpeed=200", "ScrollSpeed=4294967396", 200, true},
        {"notes 2", "ShowNotes=1", "ShowNotes=2", 200, true},
        {"notes false is no number", "ShowNotes=1", "ShowNotes=false", 200, true},
        {"notes 0", "ShowNotes=1", "ShowNotes=0", 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(iniPath,
                   c.from.empty() ? kWorkedExample : replaced(kWorkedExample, c.from, c.to));
        EXPECT_EQ(ini.readInteger("SETTINGS", "ScrollSpeed", 200), c.scrollSpeed);
        EXPECT_EQ(ini.readBool("SETTINGS", "ShowNotes", true), c.showNotes);
        EXPECT_TRUE(ini.readBool("SETTINGS", "ShowPictures", true));
        EXPECT_EQ(ini.readInteger("SETTINGS", "ImagePosition", 0), 0);
        EXPECT_EQ(ReadDateMessage(ini, "0101"), "Start of the year");
        // A cleared date and one that has no line both read as an empty message, so callers cannot
        // tell them apart this way.
        EXPECT_EQ(ReadDateMessage(ini, "0214"), "");
        EXPECT_EQ(ReadDateMessage(ini, "0102"), "");
    }
}

TEST_F(ProfileTest, ReadsBooleansAsIntegers) {
    struct Case {
        const char* value;
        bool whenDefaultTrue;
        bool whenDefaultFalse;
    };
    // Any number other than zero is true, while a text that is not a number, the empty one
    // included, gives the caller's default. So "false" reads as true when the default is true.
    const Case cases[] = {
        {"1", true, true},    {"2", true, true},    {"-1", true, true},    {"0x10", true, true},
        {"0", false, false},  {"$0", false, false}, {"true", true, false}, {"false", true, false},
        {"yes", true, false}, {"no", true, false},  {"", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        writeBytes(iniPath, std::string("[SETTINGS]\r\nShowPictures=") + c.value + "\r\n");
        EXPECT_EQ(ini.readBool("SETTINGS", "ShowPictures", true), c.whenDefaultTrue);
        EXPECT_EQ(ini.readBool("SETTINGS", "ShowPictures", false), c.whenDefaultFalse);
    }
}

TEST_F(ProfileTest, WritesIntegersAndBooleansInTheirPlainForm) {
    ini.writeInteger("S", "Negative", -16);
    ini.writeInteger("S", "Smallest", INT32_MIN);
    ini.writeInteger("S", "Largest", INT32_MAX);
    ini.writeBool("S", "Off", false);
    ini.writeBool("S", "On", true);
    // The first section starts the file without an empty line before it; in the worked example,
    // the later [DATES] gets one.
    EXPECT_EQ(readBytes(iniPath), "[S]\r\nNegative=-16\r\nSmallest=-2147483648\r\n"
                                  "Largest=2147483647\r\nOff=0\r\nOn=1\r\n");
    EXPECT_EQ(ini.readInteger("S", "Smallest", 0), INT32_MIN);
    EXPECT_FALSE(ini.readBool("S", "Off", true));
}

TEST_F(ProfileTest, GivesDefaultsWithoutCreatingAnything) {
    const std::string missingDir = temp.path("missing/VCalend.INI");
    for (const std::string& path : {iniPath, missingDir}) {
        SCOPED_TRACE(path);
        const TIniFile store(path);
        EXPECT_EQ(store.readInteger("SETTINGS", "ScrollSpeed", 200), 200);
        EXPECT_TRUE(store.readBool("SETTINGS", "ShowNotes", true));
        EXPECT_EQ(store.readString("DATES", "0101", "none"), "none");
        EXPECT_EQ(ReadDateMessage(store, "0101"), "");
    }
    EXPECT_TRUE(directoryEntries(temp.dir()).empty());

    // A folder now stands where the file should be: the path exists but cannot be read as a file,
    // and reads still fall back to the default.
    ASSERT_EQ(::mkdir(iniPath.c_str(), 0755), 0);
    EXPECT_EQ(ini.readInteger("SETTINGS", "ScrollSpeed", 200), 200);
    EXPECT_EQ(ReadDateMessage(ini, "0101"), "");
}

TEST_F(ProfileTest, FindsNamesInAnyLetterCase) {
    writeBytes(iniPath, "[settings]\r\nscrollspeed=100\r\n");
    EXPECT_EQ(ini.readInteger("SETTINGS", "ScrollSpeed", 200), 100);
    // The existing line is found and keeps its own spelling; the caller's letter case does not
    // reach the file.
    ini.writeInteger("Settings", "SCROLLSPEED", 300);
    EXPECT_EQ(readBytes(iniPath), "[settings]\r\nscrollspeed=300\r\n");
}

// The 127-character limit holds for writing and for looking up, so names that agree in their first
// 127 characters are the same name.
TEST_F(ProfileTest, CutsNamesTo127Characters) {
    const std::string longKey = std::string(127, 'k') + "tail";
    const std::string longSection = std::string(127, 's') + "tail";
    ini.writeString(longSection, longKey, "v");
    EXPECT_EQ(readBytes(iniPath),
              "[" + std::string(127, 's') + "]\r\n" + std::string(127, 'k') + "=v\r\n");
    EXPECT_EQ(ini.readString(longSection, longKey, ""), "v");
    EXPECT_EQ(ini.readString(std::string(127, 's'), std::string(127, 'k'), ""), "v");
    EXPECT_EQ(ini.readString(std::string(127, 's') + "x", std::string(127, 'k') + "y", ""), "v");
    // A section name one character shorter than the limit is a different name, so the cut does not
    // turn the lookup into a prefix match.
    EXPECT_EQ(ini.readString(std::string(126, 's'), std::string(127, 'k'), "none"), "none");
}

TEST_F(ProfileTest, CutsValuesTo255CharactersOnRead) {
    const std::string value = std::string(200, 'a') + std::string(100, 'b');
    writeBytes(iniPath, "[DATES]\r\n0101=" + value + "\r\n");
    // The 255 characters are the 200 a's and the first 55 b's. The limit belongs to reading: the
    // write below stores all 300, and rewriting the file keeps the long 0101 line whole.
    EXPECT_EQ(ReadDateMessage(ini, "0101"), value.substr(0, 255));
    WriteDateMessage(ini, "0102", value);
    EXPECT_EQ(readBytes(iniPath), "[DATES]\r\n0101=" + value + "\r\n0102=" + value + "\r\n");
}

// Each CR and each LF becomes one space, so CR LF turns into two. Without this, the text of a
// message could add a section or a key of its own to the file.
TEST_F(ProfileTest, NeverWritesALineBreakOfAValue) {
    WriteDateMessage(ini, "0101", "one\r\n[SETTINGS]\r\nScrollSpeed=10");
    WriteDateMessage(ini, "0102", "two\nlines\r");
    EXPECT_EQ(readBytes(iniPath),
              "[DATES]\r\n0101=one  [SETTINGS]  ScrollSpeed=10\r\n0102=two lines \r\n");
    // The file has no real SETTINGS section, so the default must come back and not the 10 inside
    // the message.
    EXPECT_EQ(ini.readInteger("SETTINGS", "ScrollSpeed", 200), 200);
}

class HandEditedProfileTest : public ProfileTest {
protected:
    // Each test gets a fresh copy of the fixture; the emptiness check stops it early if the data
    // file could not be read.
    void SetUp() override {
        fixture = readBytes(VANTRY_STORE_TEST_DATA "/hand_edited.ini");
        ASSERT_FALSE(fixture.empty());
        writeBytes(iniPath, fixture);
    }
    std::string fixture;
};

TEST_F(HandEditedProfileTest, ReadsValuesExactlyAsStored) {
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // Blanks after the equals sign, trailing blanks and quotes belong to the value, and the name
    // ends at the first equals sign, so Formula gives a=b=c. The default "(none)" separates a
    // missing key from an empty value such as 0214.
    const Case cases[] = {
        {"SETTINGS", "ScrollSpeed", " 0x64"},
        {"SETTINGS", "ShowNotes", "0"},
        {"SETTINGS", "ShowPictures", "  1"},
        {"SETTINGS", "Title", "\"Vantry\"  "},
        {"SETTINGS", "Formula", "a=b=c"},
        {"OTHER", "ScrollSpeed", "5"},
        {"DATES", "0101", "New Year's Day"},
        {"DATES", "0214", ""},
        {"DATES", "1225", " Christmas "},
        {"DATES", "0102", "(none)"},
        {"SETTINGS", "# a note without an equals sign", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.readString(c.section, c.key, "(none)"), c.expected);
    }
    // The stored value has a space before 0x64, which the integer rules refuse, so the default of
    // 200 is given and not 100.
    EXPECT_EQ(ini.readInteger("SETTINGS", "ScrollSpeed", 200), 200);
    EXPECT_FALSE(ini.readBool("SETTINGS", "ShowNotes", true));
    // Plain leading spaces are accepted before decimal digits, so "  1" is true.
    EXPECT_TRUE(ini.readBool("SETTINGS", "ShowPictures", false));
}

TEST_F(HandEditedProfileTest, ChangesOnlyTheValueWritten) {
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        const char* value;
        // The one piece of the fixture that may differ after the write, before and after; the rest
        // is compared byte for byte.
        std::string from;
        std::string to;
    };
    // A replaced value takes everything from behind the equals sign to the line end, so
    // "ScrollSpeed = 0x64" becomes "ScrollSpeed =10" with the blank before the sign kept. An
    // existing line keeps its own line end, LF or CR LF, while an added line gets CR LF.
    const Case cases[] = {
        {"replace with blanks around the name", "SETTINGS", "ScrollSpeed", "10",
         "ScrollSpeed = 0x64\r\n", "ScrollSpeed =10\r\n"},
        {"replace on an LF-only line", "Settings", "ShowNotes", "1", "showNOTES=0\n",
         "showNOTES=1\n"},
        {"fill an empty value", "DATES", "0214", "Flowers", "0214=\n", "0214=Flowers\n"},
        {"clear a value", "DATES", "0101", "", "0101=New Year's Day\n", "0101=\n"},
        {"new key after the section's last key", "SETTINGS", "ImagePosition", "2",
         "Formula=a=b=c\r\n", "Formula=a=b=c\r\nImagePosition=2\r\n"},
        {"new key at the end of the file", "DATES", "1231", "Last day", "1225= Christmas \n",
         "1225= Christmas \n1231=Last day\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from the untouched fixture, since the previous case has changed the
        // file.
        writeBytes(iniPath, fixture);
        ini.writeString(c.section, c.key, c.value);
        EXPECT_EQ(readBytes(iniPath), replaced(fixture, c.from, c.to));
        EXPECT_EQ(ini.readString(c.section, c.key, "(none)"), c.value);
    }
}

TEST_F(HandEditedProfileTest, AddsANewSectionAtTheEnd) {
    ini.writeString("New", "Key", "value");
    // An empty line is put before the new header, and the old text stays as it was in front of it.
    EXPECT_EQ(readBytes(iniPath), fixture + "\r\n[New]\r\nKey=value\r\n");
}

TEST_F(ProfileTest, ReportsAFailedWriteWithTheFullPath) {
    const std::string inMissingDir = temp.path("missing/VCalend.INI");
    // Opening a path in a folder that does not exist raises nothing; the error comes with the
    // first write.
    TIniFile nowhere(inMissingDir);
    try {
        nowhere.writeString("SETTINGS", "ScrollSpeed", "100");
        FAIL() << "no error";
    } catch (const ProfileWriteError& error) {
        EXPECT_STREQ(error.what(), ("Unable to write to " + inMissingDir).c_str());
    }
    EXPECT_THROW(WriteDateMessage(nowhere, "0101", "x"), ProfileWriteError);
    // Asks for the base type on purpose: code that catches std::runtime_error must get this
    // failure too.
    EXPECT_THROW(ClearDateMessage(nowhere, "0101"), std::runtime_error);
}

} // namespace

namespace {

// Reads share one buffer: each sees only the file as it now is, whether it shrank, grew past
// the buffer or was replaced by a very large one, and a missing file still gives the default.
TEST_F(ProfileTest, EachReadSeesOnlyTheFileAsItNowIs) {
    const std::string large = "[DATES]\r\n" + std::string(300 * 1024, ';') + "\r\n1231=far\r\n";
    // The order matters, as each step would expose bytes left by the one before. After the long
    // first value, stale bytes behind "1231=x" would lengthen the x; after that, stale bytes
    // behind "1231" would supply "=x" and so a value where none is stored.
    const struct {
        std::string content;
        std::string expected;
    } steps[] = {
        {"[DATES]\r\n1231=first, a long value to fill the buffer\r\n",
         "first, a long value to fill the buffer"},
        {"[DATES]\r\n1231=x", "x"},
        {"[DATES]\r\n1231", "(none)"},
        {large, "far"},
        {"[DATES]\r\n1231=after the large file\r\n", "after the large file"},
        {"", "(none)"},
    };
    for (const auto& step : steps) {
        writeBytes(iniPath, step.content);
        // The failure message is cut to 40 characters because one of the contents is over 300 KiB.
        EXPECT_EQ(ini.readString("DATES", "1231", "(none)"), step.expected)
            << step.content.substr(0, 40);
    }
    ASSERT_EQ(::unlink(iniPath.c_str()), 0);
    EXPECT_EQ(ini.readString("DATES", "1231", "(none)"), "(none)");
}

} // namespace
