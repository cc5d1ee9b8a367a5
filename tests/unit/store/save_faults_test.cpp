// Faults that every save must survive: the old file stays whole and no temporary file is left.
// Each fault here holds for root as well.
#include "store/data_files.h"
#include "store/file_size_signal.h"
#include "store/profile.h"
#include "store/store_errors.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// One kind of save, described so that the same fault can be run against each. bytesFor returns the
// exact file content a save of value must leave, so tests compare whole files byte for byte, and
// errorPrefix followed by the path is the complete expected message.
struct Saver {
    const char* name;
    const char* fileName;
    std::function<void(const std::string& path, const std::string& value)> save;
    std::function<std::string(const std::string& value)> bytesFor;
    const char* errorPrefix;
};

// The table is built on the first call and shared by reference afterwards. The order of its rows
// matters: the test that puts back an unloadable notes file picks the notes save as index 2.
const std::vector<Saver>& savers() {
    static const std::vector<Saver> all{
        {"settings write", "VCalend.INI",
         [](const std::string& path, const std::string& value) {
             // The file holds nothing but this key, so the write replaces the value and the whole
             // file stays predictable: "old" gives "[DATES]\r\n0101=old\r\n", 19 bytes.
             TIniFile(path).writeString("DATES", "0101", value);
         },
         [](const std::string& value) { return "[DATES]\r\n0101=" + value + "\r\n"; },
         "Unable to write to "},
        {"list save", "VCal02.DAT",
         [](const std::string& path, const std::string& value) { saveList({value}, path); },
         [](const std::string& value) { return value + "\r\n"; }, "Cannot create file "},
        {"notes save", "VCal01.DAT",
         [](const std::string& path, const std::string& value) { saveNotes(value, path); },
         [](const std::string& value) { return value; }, "Cannot create file "},
    };
    return all;
}

// The save's error message, or "" when it succeeded.
std::string saveError(const Saver& saver, const std::string& path, const std::string& value) {
    // StoreError is the one exception type turned into text; anything else passes through to the
    // caller. A StoreError with an empty message would look like success here.
    try {
        saver.save(path, value);
    } catch (const StoreError& error) {
        return error.what();
    }
    return "";
}

// The record of files that failed to load belongs to the process, not to a fixture object. It is
// cleared before and after each test so that a failed load in one cannot make a save in another
// leave a backup.
class SaveFaultsTest : public StoreTest {
protected:
    void SetUp() override { forgetUnloadedFiles(); }
    void TearDown() override { forgetUnloadedFiles(); }

    // Runs check in a fresh subdirectory for each saver, with the old file in place.
    void forEachSaver(
        const std::function<void(const Saver&, const std::string& dir, const std::string& path,
                                 const std::string& old)>& check) {
        int index = 0;
        for (const Saver& saver : savers()) {
            SCOPED_TRACE(saver.name);
            // Savers get case0, case1 and case2, so a test can compare the full listing of its
            // directory without seeing files from another saver.
            const std::string dir = temp.path("case" + std::to_string(index++));
            ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
            const std::string path = dir + "/" + saver.fileName;
            const std::string old = saver.bytesFor("old");
            writeBytes(path, old);
            // A failed ASSERT inside check returns from that callback alone, so the loop still
            // goes on to the next saver.
            check(saver, dir, path, old);
        }
    }
};

TEST_F(SaveFaultsTest, RefusesADirectoryStandingAtThePath) {
    forEachSaver([](const Saver& saver, const std::string& dir, const std::string& path,
                    const std::string&) {
        // The old file gives way to an empty directory of the same name. The save must report the
        // error, put nothing inside that directory and leave nothing beside it.
        ASSERT_EQ(::unlink(path.c_str()), 0);
        ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
        EXPECT_EQ(saveError(saver, path, "new"), saver.errorPrefix + path);
        EXPECT_TRUE(directoryEntries(path).empty());
        EXPECT_EQ(directoryEntries(dir), std::vector<std::string>{saver.fileName});
    });
}

TEST_F(SaveFaultsTest, RefusesAReadOnlyFile) {
    forEachSaver([](const Saver& saver, const std::string& dir, const std::string& path,
                    const std::string& old) {
        // Replacing a file by rename needs write permission on the directory, not on the file, so
        // mode 0444 stops such a save only if the save looks at the file's mode itself.
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        EXPECT_EQ(saveError(saver, path, "new"), saver.errorPrefix + path);
        EXPECT_EQ(readBytes(path), old);
        EXPECT_EQ(fileMode(path), 0444u);
        EXPECT_EQ(directoryEntries(dir), std::vector<std::string>{saver.fileName});
    });
}

TEST_F(SaveFaultsTest, RefusesADirectoryThatCannotBeWritten) {
    forEachSaver([](const Saver& saver, const std::string& dir, const std::string& path,
                    const std::string& old) {
        // Both an existing file and one that does not exist yet are tried, since creating a file
        // also needs write permission on the directory.
        ASSERT_EQ(::chmod(dir.c_str(), 0555), 0);
        EXPECT_EQ(saveError(saver, path, "new"), saver.errorPrefix + path);
        EXPECT_EQ(saveError(saver, dir + "/new.file", "new"),
                  saver.errorPrefix + dir + "/new.file");
        // Write permission comes back before the remaining checks. The saves above use EXPECT
        // rather than ASSERT, so this line is reached even when one of them fails.
        ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
        EXPECT_EQ(readBytes(path), old);
        EXPECT_EQ(directoryEntries(dir), std::vector<std::string>{saver.fileName});
    });
}

// With SIGXFSZ ignored as the program does, a write past the file-size limit fails with EFBIG
// and the save reports it, instead of the signal ending the process in the middle.
TEST_F(SaveFaultsTest, FailsWholeWhenTheFileSizeLimitIsHit) {
    forEachSaver([](const Saver& saver, const std::string& dir, const std::string& path,
                    const std::string& old) {
        // The limit and the ignored signal would outlast the test in this process, and an
        // unprivileged process cannot raise a lowered hard limit again, so both are set in a
        // child.
        const int status = inChild([&] {
            ignoreFileSizeSignal();
            // The 1000-byte value cannot fit in 100 bytes, so the new content fails partway
            // through being written.
            const rlimit limit{100, 100};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const std::string message = saveError(saver, path, std::string(1000, 'n'));
            // The exit status carries the outcome to the parent: 1 for no error, 0 for the
            // expected message, 2 for another message.
            return message.empty() ? 1 : message == saver.errorPrefix + path ? 0 : 2;
        });
        EXPECT_EQ(status, 0) << "1: no error raised, 2: wrong message, " << 128 + SIGXFSZ
                             << ": ended by SIGXFSZ";
        EXPECT_EQ(readBytes(path), old);
        EXPECT_EQ(directoryEntries(dir), std::vector<std::string>{saver.fileName});
    });
}

// A folder that may be written but not listed (mode 0333 for everyone but its owner) cannot be
// locked; every save still goes through, unlocked.
TEST_F(SaveFaultsTest, SavesInAFolderThatCannotBeListed) {
    // The child below runs as another user, who needs search permission on this parent directory
    // to reach the case directories.
    ASSERT_EQ(::chmod(temp.dir().c_str(), 0755), 0);
    forEachSaver([](const Saver& saver, const std::string& dir, const std::string& path,
                    const std::string&) {
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
        // In 0733 the last digit gives others write and search but not read: the child can create
        // and rename entries but cannot open the directory for reading.
        ASSERT_EQ(::chmod(dir.c_str(), 0733), 0);
        const int status =
            inChild([&] { return saveError(saver, path, "new").empty() ? 0 : 1; }, true);
        ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(readBytes(path), saver.bytesFor("new"));
        EXPECT_EQ(directoryEntries(dir), std::vector<std::string>{saver.fileName});
    });
}

// The backup of a file that failed to load cannot be copied under the limit either: the old
// file is moved aside, and when the new file then fails too it is put back, whole.
TEST_F(SaveFaultsTest, PutsBackAFileThatFailedToLoadWhenTheFileSizeLimitIsHit) {
    const std::string path = temp.path("VCal01.DAT");
    // 32759 characters is a length loadNotes rejects with TextTooLongError, which marks the file
    // as one to back up before its next save.
    const std::string tooLong(32759, 'x');
    writeBytes(path, tooLong);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const int status = inChild([&] {
        ignoreFileSizeSignal();
        try {
            // The load has to fail in the same process that saves, because the mark it leaves is
            // in that process's memory.
            loadNotes(path);
            return 3;
        } catch (const TextTooLongError&) {
        }
        // Set after the load, and low enough to stop both writes: the 32759-byte backup copy and
        // the 2000-byte new file each exceed 1000 bytes.
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string message = saveError(savers()[2], path, std::string(2000, 'n'));
        return message == "Cannot create file " + path ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "2: wrong message, 3: the load succeeded";
    EXPECT_EQ(readBytes(path), tooLong);
    EXPECT_EQ(fileMode(path), 0640u);
    // The old bytes and mode are back under the original name, and neither a .bak nor a temporary
    // file remains.
    EXPECT_EQ(directoryEntries(temp.dir()), std::vector<std::string>{"VCal01.DAT"});
}

TEST_F(SaveFaultsTest, KeepsASymbolicLinkAndReplacesItsTarget) {
    forEachSaver([](const Saver& saver, const std::string& dir, const std::string& path,
                    const std::string& old) {
        ASSERT_EQ(::mkdir((dir + "/real").c_str(), 0755), 0);
        ASSERT_EQ(::rename(path.c_str(), (dir + "/real/target").c_str()), 0);
        ASSERT_EQ(::symlink("real/target", path.c_str()), 0);
        // link2 leads to link1, which leads to the target by absolute path, while path uses a
        // relative one. This covers a chain as well as both forms of link; link2 may dangle until
        // link1 exists.
        ASSERT_EQ(::symlink("link1", (dir + "/link2").c_str()), 0);
        ASSERT_EQ(::symlink((dir + "/real/target").c_str(), (dir + "/link1").c_str()), 0);
        ASSERT_EQ(readBytes(path), old);

        // The relative target counts from the link's own directory, not from the working directory
        // of the test.
        EXPECT_EQ(saveError(saver, path, "new"), "");
        EXPECT_TRUE(isSymlink(path));
        EXPECT_EQ(readBytes(dir + "/real/target"), saver.bytesFor("new"));

        EXPECT_EQ(saveError(saver, dir + "/link2", "newer"), "");
        EXPECT_TRUE(isSymlink(dir + "/link2"));
        EXPECT_TRUE(isSymlink(dir + "/link1"));
        EXPECT_EQ(readBytes(dir + "/real/target"), saver.bytesFor("newer"));
        EXPECT_EQ(directoryEntries(dir + "/real"), std::vector<std::string>{"target"});

        // The link's target does not exist yet but its directory does, so the save must create the
        // target and keep the link.
        ASSERT_EQ(::symlink("real/created", (dir + "/dangling").c_str()), 0);
        EXPECT_EQ(saveError(saver, dir + "/dangling", "new"), "");
        EXPECT_TRUE(isSymlink(dir + "/dangling"));
        EXPECT_EQ(readBytes(dir + "/real/created"), saver.bytesFor("new"));
    });
}

// Every file the program writes keeps the old file's permission bits and is readable and
// writable by its owner: a write-only or group-only file becomes one its owner can read back.
TEST_F(SaveFaultsTest, KeepsThePermissionBitsWithReadAndWriteForTheOwner) {
    // Each newMode is oldMode | 0600. For example, 0020 becomes 0620 and 0202 becomes 0602, while
    // 0640 already has both owner bits and stays as it is.
    struct Case {
        unsigned oldMode;
        unsigned newMode;
    };
    static const Case cases[] = {
        {0640, 0640}, {0604, 0604}, {0600, 0600}, {0200, 0600},
        {0020, 0620}, {0202, 0602}, {0622, 0622}, {0666, 0666},
    };
    forEachSaver([](const Saver& saver, const std::string& dir, const std::string& path,
                    const std::string&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.oldMode));
            ASSERT_EQ(::chmod(path.c_str(), c.oldMode), 0);
            EXPECT_EQ(saveError(saver, path, "new"), "");
            EXPECT_EQ(fileMode(path), c.newMode);
        }
        // A new file takes what the umask leaves, and read and write for its owner also under
        // a umask that would take them away.
        for (const auto& [umask, mode] : {std::pair{027u, 0640u}, std::pair{0277u, 0600u}}) {
            // The number is written in decimal, so the files are fresh23 and fresh191.
            const std::string fresh = dir + "/fresh" + std::to_string(umask);
            // The umask belongs to the whole process, so it is put back right after the save. The
            // loop variable hides the function's name, hence the :: prefix.
            const mode_t previous = ::umask(umask);
            EXPECT_EQ(saveError(saver, fresh, "new"), "");
            ::umask(previous);
            EXPECT_EQ(fileMode(fresh), mode) << "umask " << umask;
        }
    });
}

TEST_F(SaveFaultsTest, IgnoresATemporaryFileLeftByAKilledSave) {
    forEachSaver([](const Saver& saver, const std::string& dir, const std::string& path,
                    const std::string& old) {
        const std::string stray = dir + "/." + saver.fileName + ".Ab12Cd.tmp";
        writeBytes(stray, saver.bytesFor("half"));
        EXPECT_EQ(readBytes(path), old);
        // Saver has no load function, so the matching loader is chosen by file name. Each must
        // read the old value and take nothing from the stray file.
        if (std::string(saver.fileName) == "VCalend.INI") {
            EXPECT_EQ(TIniFile(path).readString("DATES", "0101", ""), "old");
        } else if (std::string(saver.fileName) == "VCal02.DAT") {
            EXPECT_EQ(loadList(path), std::vector<std::string>{"old"});
        } else {
            EXPECT_EQ(loadNotes(path), "old");
        }
        EXPECT_EQ(saveError(saver, path, "new"), "");
        EXPECT_EQ(readBytes(path), saver.bytesFor("new"));
        // The next save neither reuses nor removes the stray file.
        EXPECT_EQ(readBytes(stray), saver.bytesFor("half"));
    });
}

TEST_F(SaveFaultsTest, LeavesTheOldOrTheNewFileWholeWhenKilled) {
    forEachSaver([](const Saver& saver, const std::string& dir, const std::string& path,
                    const std::string&) {
        const std::string first(20000, 'a');
        const std::string second(20000, 'b');
        // The child saves two 20000-byte values in turn without end and is killed after about 5,
        // 12 and 19 ms, so the kill lands at differing points of a save.
        for (int round = 0; round < 3; ++round) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                for (int i = 0;; ++i) {
                    saver.save(path, i % 2 == 0 ? first : second);
                }
            }
            ::usleep(static_cast<useconds_t>(5000 + round * 7000));
            ::kill(child, SIGKILL);
            int status = 0;
            // Waiting for the child's end ensures that nothing is still writing when the file is
            // read.
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            const std::string bytes = readBytes(path);
            EXPECT_TRUE(bytes == saver.bytesFor(first) || bytes == saver.bytesFor(second) ||
                        bytes == saver.bytesFor("old"))
                << "file of " << bytes.size() << " bytes is neither version";
        }
        // What a killed save leaves behind must not block the next one. The directory listing is
        // not checked, as a temporary file may remain.
        EXPECT_EQ(saveError(saver, path, "after"), "");
        EXPECT_EQ(readBytes(path), saver.bytesFor("after"));
        (void)dir;
    });
}

// A data file that could not be loaded is kept as path.bak before its next save replaces it.
TEST_F(SaveFaultsTest, KeepsANotesFileThatFailedToLoad) {
    const std::string path = temp.path("VCal01.DAT");
    const std::string tooLong(32759, 'x');
    writeBytes(path, tooLong);
    EXPECT_THROW(loadNotes(path), TextTooLongError);

    saveNotes("new", path);
    EXPECT_EQ(readBytes(path + ".bak"), tooLong);
    EXPECT_EQ(readBytes(path), "new");

    // The second save must leave the backup alone; otherwise "new" would overwrite the only copy
    // of the unreadable notes.
    saveNotes("newer", path);
    EXPECT_EQ(readBytes(path + ".bak"), tooLong);
    EXPECT_EQ(readBytes(path), "newer");
}

TEST_F(SaveFaultsTest, KeepsNoBackupOnceALoadSucceeded) {
    const std::string path = temp.path("VCal01.DAT");
    writeBytes(path, std::string(32759, 'x'));
    EXPECT_THROW(loadNotes(path), TextTooLongError);
    writeBytes(path, "fixed");
    // A successful load withdraws the mark left by the failed one, so the save that follows makes
    // no backup.
    EXPECT_EQ(loadNotes(path), "fixed");
    saveNotes("new", path);

    const std::string other = temp.path("VCal02.DAT");
    ASSERT_EQ(::mkdir(other.c_str(), 0755), 0);
    // A directory at the path makes the load fail on opening, a different failure from text that
    // is too long.
    EXPECT_THROW(loadList(other), FileOpenError);
    ASSERT_EQ(::rmdir(other.c_str()), 0);
    forgetUnloadedFiles();
    saveList({"a"}, other);
    EXPECT_EQ(directoryEntries(temp.dir()), (std::vector<std::string>{"VCal01.DAT", "VCal02.DAT"}));
}

} // namespace
