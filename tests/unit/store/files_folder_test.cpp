/*
 * Checks when a save may create the folder it writes to, and who hears of it. allowCreatingFolder
 * names the one folder that may be made, and onFolderPresent sets a function that saves in that
 * folder call. Both settings outlast a single call, so the fixture sets the first before each test
 * and resets both afterwards. Notes, picture list and settings go through different writers, so
 * the tests drive more than one of them against the same rules.
 */
#include "store/data_files.h"
#include "store/files_folder.h"
#include "store/profile.h"
#include "store/store_errors.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

bool isDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The per-user folder of an installed program, with its parents still missing.
class FilesFolderTest : public StoreTest {
protected:
    void SetUp() override { allowCreatingFolder(folder); }
    void TearDown() override {
        // The function may hold references to a test's local variables, so it must be gone before
        // another test saves.
        allowCreatingFolder("");
        onFolderPresent({});
    }

    // The closing slash lets the tests append a file name directly. Two levels are missing at
    // first, share and the folder inside it.
    std::string folder = temp.path("share/vantry-calendar/");
};

TEST_F(FilesFolderTest, TheFirstSaveOfEachFileCreatesTheMissingFolder) {
    struct Case {
        const char* name;
        std::function<void(const std::string& dir)> save;
        const char* fileName;
        std::string bytes;
    };
    const Case cases[] = {
        {"notes", [](const std::string& dir) { saveNotes("n", dir + "VCal01.DAT"); }, "VCal01.DAT",
         "n"},
        {"picture list", [](const std::string& dir) { saveList({"a"}, dir + "VCal02.DAT"); },
         "VCal02.DAT", "a\r\n"},
        {"settings, under the folder's lock",
         [](const std::string& dir) {
             TIniFile(dir + "VCalend.INI").writeString("DATES", "0101", "x");
         },
         "VCalend.INI", "[DATES]\r\n0101=x\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        allowCreatingFolder(folder);
        ASSERT_FALSE(isDirectory(folder));
        c.save(folder);
        EXPECT_EQ(readBytes(folder + c.fileName), c.bytes);
        EXPECT_EQ(fileMode(folder) & 0777u, 0700u);
        EXPECT_EQ(fileMode(temp.path("share")) & 0777u, 0700u) << "missing parents too";
        // The saved file is the sole entry, so a temporary or lock file left behind would fail
        // here.
        EXPECT_EQ(directoryEntries(folder), std::vector<std::string>{c.fileName});
        // Removing the parent as well makes both levels missing again for the next case.
        std::filesystem::remove_all(temp.path("share"));
    }
}

TEST_F(FilesFolderTest, AnExistingFolderKeepsItsMode) {
    ASSERT_EQ(::mkdir(temp.path("share").c_str(), 0755), 0);
    // 0750 differs from the 0700 of a newly created folder, so a save that reset the mode would
    // show.
    ASSERT_EQ(::mkdir(folder.c_str(), 0750), 0);
    saveNotes("n", folder + "VCal01.DAT");
    EXPECT_EQ(fileMode(folder) & 0777u, 0750u);
    EXPECT_EQ(fileMode(temp.path("share")) & 0777u, 0755u);
}

TEST_F(FilesFolderTest, NoOtherMissingFolderIsCreated) {
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"another folder", temp.path("other/VCal01.DAT")},
        {"a folder inside the allowed one", folder + "sub/VCal01.DAT"},
        {"a parent of the allowed one", temp.path("share/VCal01.DAT")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(saveNotes("n", c.path), FileCreateError);
        EXPECT_THROW(TIniFile(c.path).writeString("DATES", "0101", "x"), ProfileWriteError);
    }
    // Not even the allowed folder appears, although the second case's path runs through it.
    EXPECT_EQ(directoryEntries(temp.dir()), std::vector<std::string>{});
}

TEST_F(FilesFolderTest, AFolderThatCannotBeCreatedFailsTheSaveAsBefore) {
    // A file stands where a parent folder should be; that holds for root as well.
    writeBytes(temp.path("share"), "");
    EXPECT_THROW(saveNotes("n", folder + "VCal01.DAT"), FileCreateError);
    EXPECT_THROW(TIniFile(folder + "VCalend.INI").writeString("DATES", "0101", "x"),
                 ProfileWriteError);
    EXPECT_EQ(directoryEntries(temp.dir()), std::vector<std::string>{"share"});
}

TEST_F(FilesFolderTest, EachSaveInTheFolderTellsOfItBeforeItGoesOn) {
    // What the folder held each time it was told of, "missing" when it was not there.
    std::vector<std::string> told;
    onFolderPresent([&] {
        told.push_back(isDirectory(folder) ? std::to_string(directoryEntries(folder).size())
                                           : "missing");
    });
    writeBytes(temp.path("share"), ""); // the folder cannot be made
    EXPECT_THROW(saveNotes("n", folder + "VCal01.DAT"), FileCreateError);
    // The blocking file has to go before the saves below, which create a folder of the same name.
    std::filesystem::remove(temp.path("share"));
    EXPECT_THROW(saveNotes("n", temp.path("other/VCal01.DAT")), FileCreateError);
    // Neither failure is told of: in the first the folder could not be made, in the second the
    // save was for another folder.
    EXPECT_EQ(told, std::vector<std::string>{});

    saveNotes("n", folder + "VCal01.DAT");
    TIniFile(folder + "VCalend.INI").writeString("DATES", "0101", "x");
    // The notes save reports 0 entries, as the folder exists but its file does not yet; the
    // settings save reports 1, the notes file alone.
    EXPECT_EQ(told, (std::vector<std::string>{"0", "1"}));
    onFolderPresent({});
    saveList({"a"}, folder + "VCal02.DAT");
    // With the function taken away the list save succeeds silently, so the count stays at two.
    EXPECT_EQ(told.size(), 2u);
}

} // namespace
