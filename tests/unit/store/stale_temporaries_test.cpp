// The temporary files of killed saves are removed at the next start, never those of a save
// that a running copy is making.
#include "store/data_directory.h"
#include "store/data_files.h"
#include "store/durability_calls.h"
#include "store/file_lock.h"
#include "store/stale_temporaries.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// A name matches when it is a dot, the exact file name, a dot, six ASCII letters or digits and
// .tmp, with nothing after it. Case counts in the fixed parts, and a wider match could delete a
// file of the user's.
TEST(StaleTemporaryNameTest, MatchesOnlyTheSavesOwnPattern) {
    struct Case {
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {".VCal01.DAT.Ab12Cd.tmp", true},
        {".VCal01.DAT.zzzzzz.tmp", true},
        {".VCal01.DAT.Ab12C.tmp", false},   // five characters
        {".VCal01.DAT.Ab12Cde.tmp", false}, // seven
        {".VCal01.DAT.Ab-2Cd.tmp", false},  // not a letter or digit
        {"VCal01.DAT.Ab12Cd.tmp", false},   // no leading dot
        {".VCal01.DAT.Ab12Cd.TMP", false},
        {".VCal01.DAT.Ab12Cd.tmp~", false},
        {".vcal01.dat.Ab12Cd.tmp", false}, // another file's name
        {".VCal01.DATxAb12Cd.tmp", false},
        {".VCal01.DAT.bak.Ab12Cd.tmp", false}, // the backup's: a name of its own
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isTemporaryNameOf(c.name, "VCal01.DAT"), c.matches) << c.name;
    }
}

// Starts and ends each test with no file marked as failed to load, so saves here make no backups.
class StaleTemporariesTest : public StoreTest {
protected:
    void SetUp() override { forgetUnloadedFiles(); }
    void TearDown() override { forgetUnloadedFiles(); }
};

TEST_F(StaleTemporariesTest, RemovesTheTemporaryFilesOfKilledSavesAtStart) {
    // Covers the three data files and the backups of two of them, whose temporaries carry .bak in
    // the name before the six characters.
    for (const char* name :
         {".VCalend.INI.Ab12Cd.tmp", ".VCal01.DAT.x1y2z3.tmp", ".VCal02.DAT.QWERTY.tmp",
          ".VCal01.DAT.bak.abcdef.tmp", ".VCal02.DAT.bak.000000.tmp"}) {
        writeBytes(temp.path(name), "half a save");
    }
    // The user's own files, and things that only look like a temporary file, stay.
    writeBytes(temp.path("VCal01.DAT"), "notes");
    // The first two names fail the pattern: one lacks the six characters, the other belongs to no
    // data file. The next two match it fully but are a directory and a symbolic link, so the name
    // alone must not decide.
    writeBytes(temp.path(".VCal01.DAT.tmp"), "");
    writeBytes(temp.path(".other.txt.Ab12Cd.tmp"), "");
    ASSERT_EQ(::mkdir(temp.path(".VCal02.DAT.Ab12Cd.tmp").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("VCal01.DAT", temp.path(".VCal01.DAT.Link00.tmp").c_str()), 0);

    openDataDirectory(temp.dir() + "/");
    // The expected names are in byte order, as directoryEntries sorts them: the dot comes before
    // letters, and capitals before small letters.
    EXPECT_EQ(directoryEntries(temp.dir()),
              (Names{".VCal01.DAT.Link00.tmp", ".VCal01.DAT.tmp", ".VCal02.DAT.Ab12Cd.tmp",
                     ".other.txt.Ab12Cd.tmp", "VCal01.DAT"}));
    EXPECT_EQ(readBytes(temp.path("VCal01.DAT")), "notes");
}

TEST_F(StaleTemporariesTest, LeavesTheFilesWhileAnotherCopyHoldsTheLock) {
    const std::string stray = temp.path(".VCal01.DAT.Ab12Cd.tmp");
    writeBytes(stray, "half a save");
    // Two pipes set the order: the child reports through ready once it has tried for the lock,
    // then keeps it until the parent writes to release.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The lock needs a process of its own, so that the parent meets it as a second running
        // copy would.
        const DirectoryLock lock(temp.dir(), std::chrono::milliseconds(1000));
        char byte = lock.held() ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        (void)!::read(release[0], &byte, 1);
        ::_exit(0);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');
    // The return value is the number of files removed: 0 while the child holds the lock, 1 after
    // it has gone.
    EXPECT_EQ(removeStaleTemporaryFiles(temp.dir(), {"VCal01.DAT"}), 0);
    EXPECT_EQ(readBytes(stray), "half a save");
    (void)!::write(release[1], "x", 1);
    int status = 0;
    // The child leaves by _exit without running the lock's destructor, so the lock is given up
    // only when the process ends. Waiting for that makes the second removal certain to find it
    // free.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(removeStaleTemporaryFiles(temp.dir(), {"VCal01.DAT"}), 1);
    EXPECT_EQ(directoryEntries(temp.dir()), Names{});
    for (int fd : {ready[0], ready[1], release[0], release[1]}) {
        ::close(fd);
    }
}

// A running copy's notes save, slowed down while its temporary file exists: a copy starting
// meanwhile does not touch it, and the save completes.
int slowFsync(int fd) {
    // Sleeps before the real fsync, which holds the temporary file in place for at least 400 ms,
    // long enough for a poll every 2 ms to see it.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return ::fsync(fd);
}

// Looks only for temporaries of the notes file, the one this test saves.
bool hasTemporaryFile(const std::string& dir) {
    for (const std::string& name : directoryEntries(dir)) {
        if (isTemporaryNameOf(name, "VCal01.DAT")) {
            return true;
        }
    }
    return false;
}

TEST_F(StaleTemporariesTest, NeverRemovesTheTemporaryFileOfASaveInProgress) {
    writeBytes(temp.path("VCal01.DAT"), "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Swapped in after the fork, so only the child's save is slow and the parent keeps the
        // normal calls.
        const ScopedDurabilityCalls slow({slowFsync, ::rename});
        saveNotes(std::string(1000, 'n'), temp.path("VCal01.DAT"));
        ::_exit(0);
    }
    // Gives up after five seconds, so a save that never starts fails the test and does not hang
    // it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!hasTemporaryFile(temp.dir()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(hasTemporaryFile(temp.dir())) << "the save did not start";
    openDataDirectory(temp.dir() + "/");
    // Still present after the start-up cleaning, so the file was spared while its save was under
    // way.
    EXPECT_TRUE(hasTemporaryFile(temp.dir()));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // WEXITSTATUS means something only after a normal exit, so this is checked first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readBytes(temp.path("VCal01.DAT")), std::string(1000, 'n'));
    // The temporary name is gone because the finished save moved it to the final name.
    EXPECT_EQ(directoryEntries(temp.dir()), Names{"VCal01.DAT"});
}

} // namespace
