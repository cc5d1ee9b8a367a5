/*
 * Writes exact bytes to files in a temporary folder, runs the list and notes functions on them and
 * compares the resulting entries, text, errors and bytes. The two formats differ: a list is split
 * into lines and ends at Ctrl-Z, while notes stay one text with CR LF line ends, stop at a NUL and
 * may take 32758 bytes as stored. A load that refuses a file also marks its path as unloaded, and
 * the next notes save to that path keeps the old file under a .bak name.
 */
#include "store/data_files.h"
#include "store/store_errors.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

class DataFilesTest : public StoreTest {
protected:
    // The marks for unloaded files outlive a test, so they are cleared on both sides of it; a
    // leftover mark could change what a later save does.
    void SetUp() override { forgetUnloadedFiles(); }
    void TearDown() override { forgetUnloadedFiles(); }

    std::string listPath = temp.path("VCal02.DAT");
    std::string notesPath = temp.path("VCal01.DAT");
};

TEST_F(DataFilesTest, SplitsTheListFileIntoEntries) {
    struct Case {
        const char* name;
        std::string bytes;
        Entries entries;
    };
    // The change from a to b falls exactly at the 255-character limit, so an entry cut at the
    // right place contains no b. The 45 characters beyond it are dropped and do not start another
    // entry.
    const std::string line300 = std::string(255, 'a') + std::string(45, 'b');
    // CR LF counts as one line end, and any other CR or LF counts as one by itself. In "a\r\r\nb"
    // the first CR ends "a" and the CR LF ends an empty line, which gives "a", "", "b". A line end
    // at the very end of the file adds no further entry.
    const Case cases[] = {
        {"CR LF", "C:\\A.BMP\r\nC:\\B.BMP\r\n", {"C:\\A.BMP", "C:\\B.BMP"}},
        {"LF", "a\nb\n", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"no final line end", "a\r\nb", {"a", "b"}},
        {"empty file", "", {}},
        {"one line end", "\r\n", {""}},
        {"blank lines", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
        {"LF then CR are two line ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"Ctrl-Z ends the file", "a\r\nb\x1a\r\nc\r\n", {"a", "b"}},
        {"Ctrl-Z first",
         "\x1a"
         "a\r\n",
         {}},
        {"300-character line", line300 + "\r\nnext\r\n", {line300.substr(0, 255), "next"}},
        {"300-character last line", "x\r\n" + line300, {"x", line300.substr(0, 255)}},
        {"NUL is an ordinary character",
         std::string("a\0b\r\n\0\r\n", 8),
         {std::string("a\0b", 3), std::string("\0", 1)}},
        {"tab and blanks kept", " a\tb \r\n", {" a\tb "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(listPath, c.bytes);
        EXPECT_EQ(loadList(listPath), c.entries);
    }
}

TEST_F(DataFilesTest, SavesEachEntryWithCrLf) {
    saveList({"C:\\PICS\\CAT.BMP", "C:\\PICS\\DOG.BMP"}, listPath);
    EXPECT_EQ(readBytes(listPath), "C:\\PICS\\CAT.BMP\r\nC:\\PICS\\DOG.BMP\r\n");
    // Each path has 15 characters and gets 2 bytes of line end, so the file has 2 * 17 = 34 bytes.
    EXPECT_EQ(readBytes(listPath).size(), 34u);

    saveList({}, listPath);
    EXPECT_EQ(readBytes(listPath), "");
    EXPECT_EQ(loadList(listPath), Entries{});

    // An empty entry is stored as a bare CR LF, so it keeps its place between its neighbours when
    // loaded.
    const Entries withEmpty{"a", "", "b"};
    saveList(withEmpty, listPath);
    EXPECT_EQ(loadList(listPath), withEmpty);
}

TEST_F(DataFilesTest, LoadsNotesWithCrLfLineEnds) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // Line ends are found as in the list, but each becomes CR LF in the text, so "a\n\rb" holds
    // two of them. The NUL cuts the text even when more lines follow, and Ctrl-Z has no special
    // meaning here.
    const Case cases[] = {
        {"LF", "a\nb", "a\r\nb"},
        {"CR", "a\rb", "a\r\nb"},
        {"CR LF kept", "a\r\n\r\nb", "a\r\n\r\nb"},
        {"LF CR", "a\n\rb", "a\r\n\r\nb"},
        {"CR CR LF", "a\r\r\nb", "a\r\n\r\nb"},
        {"final CR", "a\r", "a\r\n"},
        {"empty", "", ""},
        {"cut at NUL", std::string("ab\0c\nd", 6), "ab"},
        {"NUL first", std::string("\0ab", 3), ""},
        {"Ctrl-Z is text",
         "a\x1a"
         "b",
         "a\x1a"
         "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(notesPath, c.bytes);
        EXPECT_EQ(loadNotes(notesPath), c.text);
    }
}

// The limit is written out here, not taken from the program, so that a wrong limit fails.
TEST_F(DataFilesTest, LoadsNotesUpToTheLimit) {
    writeBytes(notesPath, std::string(32758, 'x'));
    EXPECT_EQ(loadNotes(notesPath), std::string(32758, 'x'));

    writeBytes(notesPath, std::string(32759, 'x'));
    try {
        loadNotes(notesPath);
        FAIL() << "no error";
    } catch (const TextTooLongError& error) {
        EXPECT_STREQ(error.what(), "Text greater than 32K");
    }
}

// The limit holds for the text as it will be stored, with CR LF line ends, so that whatever
// loads can be saved and loaded again.
TEST_F(DataFilesTest, CountsTheNotesLimitWithTheStoredLineEnds) {
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    // Each line is 16 bytes in the file and 17 once its single line end becomes CR LF.
    const std::string lf = std::string(15, 'x') + "\n";
    const std::string cr = std::string(15, 'x') + "\r";
    std::string lfAtLimit; // 1000 LF lines: 16000 bytes, stored as 17000
    std::string crAtLimit;
    for (int i = 0; i < 1000; ++i) {
        lfAtLimit += lf;
        crAtLimit += cr;
    }
    // The filler is 15758 bytes, which brings the stored size to 17000 + 15758 = 32758 while the
    // file itself has only 31758. One more y is refused although the file is still well below the
    // limit, so a check of the raw file size would fail here.
    lfAtLimit += std::string(32758 - 17000, 'y');
    crAtLimit += std::string(32758 - 17000, 'y');
    const Case cases[] = {
        {"LF, stored as 32758", lfAtLimit, true},
        {"LF, stored as 32759", lfAtLimit + "y", false},
        {"CR, stored as 32758", crAtLimit, true},
        {"CR, stored as 32759", crAtLimit + "y", false},
        {"CR LF, 32758 as stored", std::string(32756, 'z') + "\r\n", true},
        {"text before a NUL counts, not the file", lfAtLimit + std::string(1, '\0') + "rest", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one path, so the mark left by a refused case must not reach the save of
        // the next one.
        forgetUnloadedFiles();
        writeBytes(notesPath, c.bytes);
        if (!c.loads) {
            EXPECT_THROW(loadNotes(notesPath), TextTooLongError);
            EXPECT_TRUE(isUnloadedFile(notesPath)) << "a refused file is kept at its next save";
            continue;
        }
        const std::string text = loadNotes(notesPath);
        EXPECT_LE(text.size(), 32758u);
        // What was loaded already has its stored form: saving adds no bytes, and a second load
        // gives the same text.
        saveNotes(text, notesPath);
        EXPECT_EQ(readBytes(notesPath).size(), text.size());
        EXPECT_EQ(loadNotes(notesPath), text);
    }
}

// A notes file with LF line ends that loaded before would have been saved 1023 bytes longer
// and refused at the next start: it is refused at once, and kept when the notes are saved.
TEST_F(DataFilesTest, RefusesNotesThatWouldGrowPastTheLimitWhenStored) {
    const std::string fixture = readBytes(VANTRY_STORE_TEST_DATA "/notes_lf_32758.DAT");
    ASSERT_EQ(fixture.size(), 32758u);
    // Each of the 1023 LF bytes grows by one when stored, so this file of exactly 32758 bytes
    // would become 33781.
    ASSERT_EQ(std::count(fixture.begin(), fixture.end(), '\n'), 1023);
    writeBytes(notesPath, fixture);
    try {
        loadNotes(notesPath);
        FAIL() << "no error";
    } catch (const TextTooLongError& error) {
        EXPECT_STREQ(error.what(), "Text greater than 32K");
    }
    // Even a save of empty text must not lose the notes that could not be loaded; they move aside
    // byte for byte.
    saveNotes("", notesPath);
    EXPECT_EQ(readBytes(notesPath + ".bak"), fixture);

    // Cut to what fits once stored, it loads, saves and loads again unchanged.
    const std::string fits = fixture.substr(0, 32758 - 1023);
    writeBytes(notesPath, fits);
    const std::string text = loadNotes(notesPath);
    // The cut leaves 31735 bytes, and each LF still in them adds one. At most 1023 remain, so the
    // result cannot pass 32758.
    EXPECT_EQ(text.size(), 32758u - 1023u + std::count(fits.begin(), fits.end(), '\n'));
    saveNotes(text, notesPath);
    EXPECT_EQ(loadNotes(notesPath), text);
}

TEST_F(DataFilesTest, SavesNotesExactly) {
    saveNotes("a\r\nb", notesPath);
    EXPECT_EQ(readBytes(notesPath), "a\r\nb");
    saveNotes("", notesPath);
    EXPECT_EQ(readBytes(notesPath), "");
    // A saved file must get the mode that plain creation would give it, 0666 less the umask, and
    // not the tighter mode typical of temporary files.
    EXPECT_EQ(
        fileMode(notesPath), 0666u & ~[] {
            // umask can only be read by setting it, so it is set to 0 and put back at once.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            return static_cast<unsigned>(mask);
        }());
}

TEST_F(DataFilesTest, ReportsErrorsWithTheFullPath) {
    const std::string missing = temp.path("missing.DAT");
    const std::string directory = temp.path("dir.DAT");
    const std::string inMissingDir = temp.path("nodir/VCal02.DAT");
    ASSERT_EQ(::mkdir(directory.c_str(), 0755), 0);
    struct Case {
        const char* name;
        std::function<void()> operation;
        std::string message;
    };
    const Case cases[] = {
        {"load missing list", [&] { loadList(missing); }, "Cannot open file " + missing},
        {"load missing notes", [&] { loadNotes(missing); }, "Cannot open file " + missing},
        {"load list from a directory", [&] { loadList(directory); },
         "Cannot open file " + directory},
        {"load notes from a directory", [&] { loadNotes(directory); },
         "Cannot open file " + directory},
        {"save list over a directory", [&] { saveList({"a"}, directory); },
         "Cannot create file " + directory},
        {"save notes over a directory", [&] { saveNotes("a", directory); },
         "Cannot create file " + directory},
        {"save list in a missing directory", [&] { saveList({"a"}, inMissingDir); },
         "Cannot create file " + inMissingDir},
        {"save notes in a missing directory", [&] { saveNotes("a", inMissingDir); },
         "Cannot create file " + inMissingDir},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.operation();
            ADD_FAILURE() << "no error";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    // Only the directory made by the test is left, so no failed save leaves a temporary file
    // behind.
    EXPECT_EQ(directoryEntries(temp.dir()), std::vector<std::string>{"dir.DAT"});
}

// The read itself tells whether the list file is there, so a file removed meanwhile is no
// error; a file that is there but cannot be read still is.
TEST_F(DataFilesTest, LoadsTheListOnlyWhenAPlainFileIsThere) {
    // A missing file, a directory and a dangling link all count as no list. None of them is an
    // error, and none marks the path as unloaded.
    EXPECT_EQ(loadListIfPresent(listPath), std::nullopt);
    ASSERT_EQ(::mkdir(listPath.c_str(), 0755), 0);
    EXPECT_EQ(loadListIfPresent(listPath), std::nullopt);
    ASSERT_EQ(::rmdir(listPath.c_str()), 0);
    ASSERT_EQ(::symlink("nothing", listPath.c_str()), 0);
    EXPECT_EQ(loadListIfPresent(listPath), std::nullopt);
    ASSERT_EQ(::unlink(listPath.c_str()), 0);
    EXPECT_FALSE(isUnloadedFile(listPath));

    writeBytes(listPath, "a\r\nb\r\n");
    EXPECT_EQ(loadListIfPresent(listPath), (Entries{"a", "b"}));
    ASSERT_EQ(::unlink(listPath.c_str()), 0);
    // /proc/self/mem passes as a regular file and opens, but reading it at offset 0 fails, even
    // for root. That makes it a file that is there and cannot be read, which must throw and leave
    // the mark.
    ASSERT_EQ(::symlink("/proc/self/mem", listPath.c_str()), 0);
    try {
        loadListIfPresent(listPath);
        ADD_FAILURE() << "no error";
    } catch (const FileOpenError& error) {
        EXPECT_EQ(error.what(), "Cannot open file " + listPath);
    }
    EXPECT_TRUE(isUnloadedFile(listPath));
}

TEST_F(DataFilesTest, TellsWhetherAPlainFileExists) {
    writeBytes(listPath, "a\r\n");
    ASSERT_EQ(::mkdir(temp.path("dir").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("VCal02.DAT", temp.path("link").c_str()), 0);
    ASSERT_EQ(::symlink("nothing", temp.path("dangling").c_str()), 0);
    // Links are followed: a link to a file counts as that file, and a dangling one as nothing.
    EXPECT_TRUE(fileExists(listPath));
    EXPECT_TRUE(fileExists(temp.path("link")));
    EXPECT_FALSE(fileExists(temp.path("dir")));
    EXPECT_FALSE(fileExists(temp.path("dangling")));
    EXPECT_FALSE(fileExists(temp.path("missing")));
}

} // namespace
