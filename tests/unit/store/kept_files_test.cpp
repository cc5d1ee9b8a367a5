// A data file whose contents the run does not hold is kept before its first save replaces it:
// copied where it can be read, moved aside where it cannot, as NAME.bak or, when that is
// taken, the first free NAME.N.bak. No backup is ever replaced.
#include "store/backup_files.h"
#include "store/data_directory.h"
#include "store/data_files.h"
#include "store/durability_calls.h"
#include "store/profile.h"
#include "store/store_errors.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Names = std::vector<std::string>;

struct DataFile {
    const char* name;
    const char* fileName;
    std::string oldBytes;
    std::function<void(const std::string& path)> load;
    std::function<void(const std::string& path)> save;
    std::string savedBytes;
};

const std::vector<DataFile>& dataFiles() {
    static const std::vector<DataFile> all{
        {"notes", "VCal01.DAT", "my precious notes", [](const std::string& p) { loadNotes(p); },
         [](const std::string& p) { saveNotes("new notes", p); }, "new notes"},
        {"list", "VCal02.DAT", "C:\\PICS\\CAT.BMP\r\n", [](const std::string& p) { loadList(p); },
         [](const std::string& p) { saveList({"new.bmp"}, p); }, "new.bmp\r\n"},
    };
    return all;
}

std::string saveError(const std::function<void()>& save) {
    try {
        save();
    } catch (const StoreError& error) {
        return error.what();
    }
    return "";
}

unsigned ownerOf(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_uid : ~0u;
}

constexpr uid_t kNobody = 65534;

// A file as the tests set it up and check it: name, owner, mode and bytes.
struct Entry {
    std::string name;
    unsigned owner;
    unsigned mode;
    std::string bytes;
    bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& entry) {
    return out << entry.name << " " << entry.owner << " " << std::oct << entry.mode << std::dec
               << " [" << entry.bytes << "]";
}

void putEntry(const std::string& dir, const Entry& entry) {
    const std::string path = dir + "/" + entry.name;
    writeBytes(path, entry.bytes);
    ASSERT_EQ(::chown(path.c_str(), entry.owner, entry.owner), 0);
    ASSERT_EQ(::chmod(path.c_str(), entry.mode), 0);
}

// Every name in the folder with its owner, mode and bytes (read as root).
std::vector<Entry> folderEntries(const std::string& dir) {
    std::vector<Entry> entries;
    for (const std::string& name : directoryEntries(dir)) {
        const std::string path = dir + "/" + name;
        entries.push_back({name, ownerOf(path), fileMode(path), readBytes(path)});
    }
    return entries;
}

// No failing rename can be told from a real one by the save.
int failingRename(const char* /*from*/, const char* /*to*/) {
    errno = EIO;
    return -1;
}

class KeptFilesTest : public StoreTest {
protected:
    void SetUp() override { forgetUnloadedFiles(); }
    void TearDown() override { forgetUnloadedFiles(); }
    std::string dir() const { return temp.dir() + "/"; }

    // As an unprivileged user, in a child: start-up records the folder, the file's load fails
    // with "Cannot open file", then the file is saved. Gives 0 when the save's error is
    // expectedError ("" for none), 3 when the load succeeded, 4 for another save error.
    int loadFailsThenSave(const DataFile& file, const std::string& path,
                          const std::string& expectedError) {
        return inChild(
            [&] {
                forgetUnloadedFiles();
                openDataDirectory(dir());
                try {
                    file.load(path);
                    return 3;
                } catch (const FileOpenError&) {
                }
                return saveError([&] { file.save(path); }) == expectedError ? 0 : 4;
            },
            true);
    }
};

// Start-up stopped at the picture list, before the notes, so they were never loaded: the
// first save of the notes keeps them; the list, loaded later, and a file that was not there
// get no backup.
TEST_F(KeptFilesTest, KeepsAFileThatWasThereAtStartUpButNeverLoaded) {
    writeBytes(temp.path("VCal01.DAT"), "my precious notes");
    writeBytes(temp.path("VCal02.DAT"), "a.bmp\r\n");
    openDataDirectory(dir());
    EXPECT_EQ(loadList(temp.path("VCal02.DAT")), Names{"a.bmp"});

    saveNotes("", temp.path("VCal01.DAT"));
    saveList({}, temp.path("VCal02.DAT"));
    EXPECT_EQ(readBytes(temp.path("VCal01.DAT.bak")), "my precious notes");
    EXPECT_EQ(readBytes(temp.path("VCal01.DAT")), "");
    EXPECT_EQ(readBytes(temp.path("VCal02.DAT")), "");

    // Once saved, the file holds what the run holds: a second save keeps the first backup.
    saveNotes("typed later", temp.path("VCal01.DAT"));
    EXPECT_EQ(readBytes(temp.path("VCal01.DAT.bak")), "my precious notes");
    EXPECT_EQ(directoryEntries(temp.dir()), (Names{"VCal01.DAT", "VCal01.DAT.bak", "VCal02.DAT"}));
}

TEST_F(KeptFilesTest, KeepsNothingWhenNoDataFileWasThere) {
    openDataDirectory(dir());
    writeBytes(temp.path("VCal01.DAT"), "made by another program meanwhile");
    saveNotes("mine", temp.path("VCal01.DAT"));
    saveList({"a"}, temp.path("VCal02.DAT"));
    EXPECT_EQ(directoryEntries(temp.dir()), (Names{"VCal01.DAT", "VCal02.DAT"}));
}

TEST_F(KeptFilesTest, ToleratesAFolderThatDoesNotExistYet) {
    openDataDirectory(temp.path("not-yet") + "/");
    EXPECT_EQ(directoryEntries(temp.dir()), Names{});
}

// The backup's names: NAME.bak, then NAME.N.bak.
TEST(BackupNamesTest, NamesEachBackupByItsNumber) {
    const std::pair<unsigned, const char*> cases[] = {
        {0, "/d/VCal01.DAT.bak"}, {1, "/d/VCal01.DAT.1.bak"}, {12, "/d/VCal01.DAT.12.bak"}};
    for (const auto& [number, name] : cases) {
        EXPECT_EQ(backupName("/d/VCal01.DAT", number), name);
    }
}

// An earlier backup is never replaced: the new one takes the first name that nothing stands
// at, a directory or a dangling link included. Both ways of keeping: the copy (a file root
// can read) and the move (a file the user cannot read, as uid 65534).
TEST_F(KeptFilesTest, KeepsTheNewBackupUnderTheFirstFreeName) {
    struct Case {
        const char* name;
        std::vector<std::string> taken;
        const char* expected;
    };
    const std::vector<Case> cases{
        {"nothing kept before", {}, "VCal01.DAT.bak"},
        {"a backup of an earlier run", {"VCal01.DAT.bak"}, "VCal01.DAT.1.bak"},
        {"two earlier ones", {"VCal01.DAT.bak", "VCal01.DAT.1.bak"}, "VCal01.DAT.2.bak"},
        {"a gap before the first", {"VCal01.DAT.1.bak"}, "VCal01.DAT.bak"},
        {"ten earlier ones",
         {"VCal01.DAT.bak", "VCal01.DAT.1.bak", "VCal01.DAT.2.bak", "VCal01.DAT.3.bak",
          "VCal01.DAT.4.bak", "VCal01.DAT.5.bak", "VCal01.DAT.6.bak", "VCal01.DAT.7.bak",
          "VCal01.DAT.8.bak", "VCal01.DAT.9.bak"},
         "VCal01.DAT.10.bak"},
        {"a directory at the name", {"dir:VCal01.DAT.bak"}, "VCal01.DAT.1.bak"},
        {"a dangling link at the name", {"link:VCal01.DAT.bak"}, "VCal01.DAT.1.bak"},
    };
    ASSERT_EQ(::chmod(temp.dir().c_str(), 0777), 0);
    int index = 0;
    for (const bool readable : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (readable ? ", copied" : ", moved aside"));
            const std::string dir = temp.path("case" + std::to_string(index++));
            ASSERT_EQ(::mkdir(dir.c_str(), 0777), 0);
            ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
            std::vector<std::string> names;
            for (const std::string& entry : c.taken) {
                const std::string name = entry.substr(entry.find(':') + 1);
                const std::string path = dir + "/" + name;
                if (entry.rfind("dir:", 0) == 0) {
                    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
                } else if (entry.rfind("link:", 0) == 0) {
                    ASSERT_EQ(::symlink("missing", path.c_str()), 0);
                } else {
                    putEntry(dir, {name, 0, 0644, "older " + name});
                }
                names.push_back(name);
            }
            // Readable by root, not by uid 65534.
            putEntry(dir, {"VCal01.DAT", 0, 0622, "my precious notes"});
            const int status = inChild(
                [&] {
                    forgetUnloadedFiles();
                    openDataDirectory(dir + "/");
                    return saveError([&] { saveNotes("new", dir + "/VCal01.DAT"); }) == "" ? 0 : 4;
                },
                !readable);
            ASSERT_EQ(status, 0) << "the save failed";
            EXPECT_EQ(readBytes(dir + "/" + c.expected), "my precious notes");
            EXPECT_EQ(fileMode(dir + "/" + c.expected), 0622u);
            EXPECT_EQ(readBytes(dir + "/VCal01.DAT"), "new");
            for (const std::string& entry : c.taken) {
                if (entry.find(':') == std::string::npos) {
                    EXPECT_EQ(readBytes(dir + "/" + entry), "older " + entry);
                }
            }
            names.push_back("VCal01.DAT");
            names.push_back(c.expected);
            std::sort(names.begin(), names.end());
            EXPECT_EQ(directoryEntries(dir), names);
        }
    }
}

// A file that can be written but not read: the load fails, the save moves the file aside
// (no read needed) and writes the new one with the old mode, readable and writable by its
// owner; the moved file itself becomes readable by its owner where the user owns it.
TEST_F(KeptFilesTest, MovesAsideAFileThatCannotBeRead) {
    struct Case {
        unsigned owner;
        unsigned mode;
        unsigned backupMode;
        unsigned newMode;
    };
    const Case cases[] = {{0, 0622, 0622, 0622}, {kNobody, 0200, 0600, 0600}};
    ASSERT_EQ(::chmod(temp.dir().c_str(), 0777), 0);
    for (const Case& c : cases) {
        for (const DataFile& file : dataFiles()) {
            SCOPED_TRACE(std::string(file.name) + " owned by " + std::to_string(c.owner));
            const std::string path = temp.path(file.fileName);
            putEntry(temp.dir(), {file.fileName, c.owner, c.mode, file.oldBytes});
            const int status = loadFailsThenSave(file, path, "");
            EXPECT_EQ(status, 0) << "3: the load succeeded, 4: the save failed";
            EXPECT_EQ(readBytes(path + ".bak"), file.oldBytes);
            EXPECT_EQ(ownerOf(path + ".bak"), c.owner);
            EXPECT_EQ(fileMode(path + ".bak"), c.backupMode);
            EXPECT_EQ(readBytes(path), file.savedBytes);
            EXPECT_EQ(ownerOf(path), kNobody);
            EXPECT_EQ(fileMode(path), c.newMode);
        }
        EXPECT_EQ(directoryEntries(temp.dir()),
                  (Names{"VCal01.DAT", "VCal01.DAT.bak", "VCal02.DAT", "VCal02.DAT.bak"}));
        for (const std::string& name : directoryEntries(temp.dir())) {
            ASSERT_EQ(::unlink(temp.path(name).c_str()), 0);
        }
    }
}

// Only a new file that cannot be written refuses the save, whoever owned the old one: as uid
// 65534, another user's file in the user's own folder is replaced by one of the user's, and
// kept first where the run did not load it. A refused save moves nothing.
TEST_F(KeptFilesTest, RefusesTheSaveOnlyWhenTheNewFileCannotBeWritten) {
    struct Case {
        const char* name;
        unsigned folderOwner;
        unsigned folderMode;
        unsigned fileOwner;
        unsigned fileMode;
        bool saved;
        bool kept; // the old file is there as NAME.bak, moved or copied
        unsigned backupOwner;
    };
    const Case cases[] = {
        {"another user's private file in the user's folder", kNobody, 0700, 0, 0600, true, true, 0},
        {"another user's file the user may read", kNobody, 0700, 0, 0644, true, false, 0},
        {"another user's private file in a folder anyone may write", 0, 0777, 0, 0600, true, true,
         0},
        {"another user's file in a sticky folder", 0, 01777, 0, 0666, false, false, 0},
        {"a folder the user cannot write", 0, 0755, kNobody, 0666, false, false, 0},
        {"a read-only file of the user's own", kNobody, 0700, kNobody, 0444, false, false, 0},
    };
    ASSERT_EQ(::chmod(temp.dir().c_str(), 0755), 0);
    int index = 0;
    for (const Case& c : cases) {
        for (const DataFile& file : dataFiles()) {
            SCOPED_TRACE(std::string(c.name) + ", " + file.name);
            const std::string dir = temp.path("case" + std::to_string(index++));
            ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
            ASSERT_EQ(::chown(dir.c_str(), c.folderOwner, c.folderOwner), 0);
            ASSERT_EQ(::chmod(dir.c_str(), c.folderMode), 0);
            const std::string path = dir + "/" + file.fileName;
            putEntry(dir, {file.fileName, c.fileOwner, c.fileMode, file.oldBytes});
            const std::string expectedError = c.saved ? "" : "Cannot create file " + path;
            const int status = inChild(
                [&] {
                    forgetUnloadedFiles();
                    openDataDirectory(dir + "/");
                    try {
                        file.load(path);
                    } catch (const StoreError&) {
                    }
                    return saveError([&] { file.save(path); }) == expectedError ? 0 : 4;
                },
                true);
            EXPECT_EQ(status, 0) << "not the save's expected outcome: " << expectedError;
            std::vector<Entry> expected{
                c.saved ? Entry{file.fileName, kNobody, c.fileMode | 0600, file.savedBytes}
                        : Entry{file.fileName, c.fileOwner, c.fileMode, file.oldBytes}};
            if (c.kept) {
                expected.push_back({std::string(file.fileName) + ".bak", c.backupOwner, c.fileMode,
                                    file.oldBytes});
            }
            EXPECT_EQ(folderEntries(dir), expected);
        }
    }
}

// The settings file of another user that the user may read is replaced by the user's own with
// the new key; one the user cannot read is not replaced by a file holding only that key.
TEST_F(KeptFilesTest, ReplacesAnotherUsersSettingsFileThatTheUserCanRead) {
    const std::string old = "[SETTINGS]\r\nScrollSpeed=100\r\n";
    for (const auto& [mode, written] : {std::pair{0644u, true}, std::pair{0600u, false}}) {
        SCOPED_TRACE(std::to_string(mode));
        const std::string dir = temp.path("settings" + std::to_string(mode));
        ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
        ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chmod(temp.dir().c_str(), 0755), 0);
        putEntry(dir, {"VCalend.INI", 0, mode, old});
        const int status = inChild(
            [&] {
                try {
                    TIniFile(dir + "/VCalend.INI").writeString("DATES", "0101", "x");
                } catch (const StoreError&) {
                    return 4;
                }
                return 0;
            },
            true);
        EXPECT_EQ(status, written ? 0 : 4);
        EXPECT_EQ(folderEntries(dir),
                  (std::vector<Entry>{written ? Entry{"VCalend.INI", kNobody, mode,
                                                      old + "\r\n[DATES]\r\n0101=x\r\n"}
                                              : Entry{"VCalend.INI", 0, mode, old}}));
    }
}

// Each data file that start-up left unloaded (it stopped before the file's step) is kept at
// its first save, in mode 0600 and in 0200, as uid 65534 on the user's own files: copied
// where it can be read, moved aside where it cannot; both files written come out 0600.
TEST_F(KeptFilesTest, KeepsEachFileLeftUnloadedInModes0600And0200) {
    ASSERT_EQ(::chmod(temp.dir().c_str(), 0755), 0);
    int index = 0;
    for (const unsigned mode : {0600u, 0200u}) {
        for (const DataFile& file : dataFiles()) {
            SCOPED_TRACE(std::string(file.name) + " in mode " + std::to_string(mode));
            const std::string dir = temp.path("case" + std::to_string(index++));
            ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
            ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
            putEntry(dir, {file.fileName, kNobody, mode, file.oldBytes});
            const std::string path = dir + "/" + file.fileName;
            const int status = inChild(
                [&] {
                    forgetUnloadedFiles();
                    openDataDirectory(dir + "/");
                    return saveError([&] { file.save(path); }).empty() ? 0 : 4;
                },
                true);
            ASSERT_EQ(status, 0) << "the save failed";
            EXPECT_EQ(folderEntries(dir),
                      (std::vector<Entry>{
                          {file.fileName, kNobody, 0600, file.savedBytes},
                          {std::string(file.fileName) + ".bak", kNobody, 0600, file.oldBytes}}));
        }
    }
}

// Two starts in a row as uid 65534 with a data file the user cannot read: the first keeps
// both originals, and the files it writes can be read, so the second loads them and keeps
// nothing more. Every file of the folder is checked after each run.
TEST_F(KeptFilesTest, TwoRunsInARowKeepTheOriginals) {
    const std::string notes = "29 bytes of notes, CR LF\r\nok.";
    const std::string list = "/pics/cat.bmp\r\n";
    struct Case {
        const char* name;
        unsigned notesMode;
        unsigned listMode;
        std::vector<Entry> afterEachRun;
    };
    const std::vector<Case> cases{
        {"a list the user cannot read: start-up stops before the notes",
         0644,
         0200,
         {{"VCal01.DAT", kNobody, 0644, ""},
          {"VCal01.DAT.bak", kNobody, 0644, notes},
          {"VCal02.DAT", kNobody, 0600, ""},
          {"VCal02.DAT.bak", kNobody, 0600, list}}},
        {"write-only notes",
         0200,
         0644,
         {{"VCal01.DAT", kNobody, 0600, ""},
          {"VCal01.DAT.bak", kNobody, 0600, notes},
          {"VCal02.DAT", kNobody, 0644, list}}},
    };
    ASSERT_EQ(notes.size(), 29u);
    ASSERT_EQ(::chmod(temp.dir().c_str(), 0777), 0);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = temp.path("case" + std::to_string(index++));
        ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
        ASSERT_EQ(::chown(dir.c_str(), kNobody, kNobody), 0);
        putEntry(dir, {"VCal01.DAT", kNobody, c.notesMode, notes});
        putEntry(dir, {"VCal02.DAT", kNobody, c.listMode, list});
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            // As start-up and the close do: the list first, the notes only when it loaded;
            // then both saves, of what the run holds.
            const int status = inChild(
                [&] {
                    forgetUnloadedFiles();
                    openDataDirectory(dir + "/");
                    std::vector<std::string> entries;
                    std::string text;
                    try {
                        entries = loadList(dir + "/VCal02.DAT");
                        text = loadNotes(dir + "/VCal01.DAT");
                    } catch (const StoreError&) {
                    }
                    return saveError([&] { saveNotes(text, dir + "/VCal01.DAT"); }) == "" &&
                                   saveError([&] { saveList(entries, dir + "/VCal02.DAT"); }) == ""
                               ? 0
                               : 4;
                },
                true);
            ASSERT_EQ(status, 0) << "a save failed";
            EXPECT_EQ(folderEntries(dir), c.afterEachRun);
        }
    }
}

// A save that fails after the old file was kept, and is tried again at every close, keeps it
// once: a copy stays the one backup; a file moved aside goes back to its place, with its
// mode, and is moved again by the save that succeeds.
TEST_F(KeptFilesTest, ASaveThatKeepsFailingKeepsTheOldFileOnce) {
    ASSERT_EQ(::chmod(temp.dir().c_str(), 0777), 0);
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "copied" : "moved aside");
        const std::string dir = temp.path(readable ? "copied" : "moved");
        ASSERT_EQ(::mkdir(dir.c_str(), 0777), 0);
        ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
        const std::string path = dir + "/VCal01.DAT";
        putEntry(dir, {"VCal01.DAT", 0, 0622, "my precious notes"});
        const int status = inChild(
            [&] {
                forgetUnloadedFiles();
                openDataDirectory(dir + "/");
                {
                    const ScopedDurabilityCalls failing({durabilityCalls().fsync, failingRename});
                    for (int close = 0; close < 3; ++close) {
                        if (saveError([&] { saveNotes("new", path); }).empty()) {
                            return 3;
                        }
                    }
                }
                const std::vector<std::string> expected =
                    readable ? Names{"VCal01.DAT", "VCal01.DAT.bak"} : Names{"VCal01.DAT"};
                if (directoryEntries(dir) != expected) {
                    return 5;
                }
                return saveError([&] { saveNotes("new", path); }).empty() ? 0 : 4;
            },
            !readable);
        ASSERT_EQ(status, 0) << "3: a failing save succeeded, 4: the last save failed, "
                                "5: not the one backup after the failing saves";
        EXPECT_EQ(folderEntries(dir), (std::vector<Entry>{
                                          {"VCal01.DAT", readable ? 0u : kNobody, 0622, "new"},
                                          {"VCal01.DAT.bak", 0, 0622, "my precious notes"},
                                      }));
    }
}

// A private file stays private: the backup of a file that failed to load takes its mode, as
// the saved file does, with read and write for the owner, whatever the umask. A backup the
// user kept from earlier stays as it was; the new one takes the next name.
TEST_F(KeptFilesTest, GivesTheBackupTheFilesMode) {
    const mode_t previous = ::umask(022);
    for (const auto& [mode, keptMode] :
         {std::pair{0600u, 0600u}, std::pair{0640u, 0640u}, std::pair{0644u, 0644u},
          std::pair{0200u, 0600u}, std::pair{0020u, 0620u}}) {
        for (const bool olderBackup : {false, true}) {
            SCOPED_TRACE(std::to_string(mode) + (olderBackup ? " over an older backup" : ""));
            forgetUnloadedFiles();
            const std::string path = temp.path("VCal01.DAT");
            const std::string tooLong(32759, 'x');
            writeBytes(path, tooLong);
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
            for (const std::string& name : directoryEntries(temp.dir())) {
                if (name != "VCal01.DAT") {
                    ASSERT_EQ(::unlink(temp.path(name).c_str()), 0);
                }
            }
            if (olderBackup) {
                writeBytes(path + ".bak", "older");
                ASSERT_EQ(::chmod((path + ".bak").c_str(), 0666), 0);
            }
            EXPECT_THROW(loadNotes(path), TextTooLongError);
            saveNotes("new", path);
            const std::string backup = olderBackup ? path + ".1.bak" : path + ".bak";
            EXPECT_EQ(readBytes(backup), tooLong);
            EXPECT_EQ(fileMode(backup), keptMode);
            if (olderBackup) {
                EXPECT_EQ(readBytes(path + ".bak"), "older");
                EXPECT_EQ(fileMode(path + ".bak"), 0666u);
            }
            EXPECT_EQ(readBytes(path), "new");
            EXPECT_EQ(fileMode(path), keptMode);
        }
    }
    ::umask(previous);
}

} // namespace
