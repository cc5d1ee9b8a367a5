// Running copies of the program rewriting the one settings file.
#include "store/file_lock.h"
#include "store/profile.h"
#include "store/store_errors.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using std::chrono::milliseconds;

class ProfileLockTest : public StoreTest {
protected:
    // The base class is constructed first, so its temp folder already exists when this path is
    // built.
    std::string iniPath = temp.path("VCalend.INI");
};

// Gives the child's exit code, or -1 when it did not exit by itself; the killed child below is
// recognised by that -1.
int waitForExit(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Adding 1000 keeps the number at four digits for the indexes used here, so no key is the
// beginning of another: keyName('a', 5) is a1005.
std::string keyName(char prefix, int i) {
    return std::string(1, prefix) + std::to_string(1000 + i);
}

TEST_F(ProfileLockTest, KeepsEveryKeyOfTwoProcessesWritingAtOnce) {
    constexpr int kWrites = 60;
    // A starting gate: each child blocks in read() until no process holds the write end any more,
    // which is why a child closes its own copy first.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            ::close(start[1]);
            char go = 0;
            (void)!::read(start[0], &go, 1);
            TIniFile ini(iniPath);
            try {
                for (int i = 0; i < kWrites; ++i) {
                    // Each child has its own section and key prefix, so a key absent afterwards
                    // means one rewrite was built on a copy older than the other's.
                    ini.writeString(c == 0 ? "DATES" : "SETTINGS", keyName(c == 0 ? 'a' : 'b', i),
                                    "value " + std::to_string(i));
                }
            } catch (const StoreError&) {
                ::_exit(1);
            }
            ::_exit(0);
        }
    }
    ::close(start[0]);
    ::close(start[1]); // both children start on end of file
    EXPECT_EQ(waitForExit(children[0]), 0);
    EXPECT_EQ(waitForExit(children[1]), 0);

    const TIniFile ini(iniPath);
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(ini.readString("DATES", keyName('a', i), ""), "value " + std::to_string(i));
        EXPECT_EQ(ini.readString("SETTINGS", keyName('b', i), ""), "value " + std::to_string(i));
    }
    // Neither the lock nor the rewriting may leave a file of its own in the folder.
    EXPECT_EQ(directoryEntries(temp.dir()), std::vector<std::string>{"VCalend.INI"});
}

TEST_F(ProfileLockTest, LockIsExclusiveAndWaitsBoundedly) {
    auto first = std::make_unique<DirectoryLock>(temp.dir(), milliseconds(0));
    ASSERT_TRUE(first->granted());
    // Refused although the same process holds the first lock, so a second holder is kept out
    // within one process too. This temporary is gone at the end of the statement and cannot
    // disturb the checks below.
    EXPECT_FALSE(DirectoryLock(temp.dir(), milliseconds(50)).granted());
    first.reset();
    EXPECT_TRUE(DirectoryLock(temp.dir(), milliseconds(0)).granted());
    // A folder that is not there gives a lock that is not granted, not an exception.
    EXPECT_FALSE(DirectoryLock(temp.path("missing"), milliseconds(0)).granted());
}

TEST_F(ProfileLockTest, WriterWaitsForTheLockHolder) {
    // The holder is another process: a lock inherited across fork() would stay held by the
    // writer's own copy of the descriptor.
    int ready[2];
    // The holder blocks on this pipe, and so keeps the lock, until the parent writes a byte.
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const DirectoryLock lock(temp.dir(), milliseconds(0));
        (void)!::write(ready[1], lock.granted() ? "y" : "n", 1);
        char done = 0;
        (void)!::read(release[0], &done, 1);
        ::_exit(0);
    }
    char answer = 0;
    // Waits for the holder's answer, so the writer is not forked before the lock is taken.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ASSERT_EQ(answer, 'y');

    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        try {
            TIniFile(iniPath).writeString("DATES", "0101", "written");
        } catch (const StoreError&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    ::usleep(200000);
    // After 200 ms the folder must still be empty: a waiting writer may not have created the
    // settings file or a temporary one.
    EXPECT_TRUE(directoryEntries(temp.dir()).empty()) << "wrote without the lock";
    (void)!::write(release[1], "x", 1);
    EXPECT_EQ(waitForExit(holder), 0);
    EXPECT_EQ(waitForExit(writer), 0);
    EXPECT_EQ(readBytes(iniPath), "[DATES]\r\n0101=written\r\n");
    for (int fd : {ready[0], ready[1], release[0], release[1]}) {
        ::close(fd);
    }
}

TEST_F(ProfileLockTest, GivesUpWithTheWriteErrorWhenTheLockStaysTaken) {
    writeBytes(iniPath, "[DATES]\r\n0101=old\r\n");
    // Held by the test itself for the whole test, so the write below can end only by its wait
    // running out.
    const DirectoryLock held(temp.dir(), milliseconds(0));
    ASSERT_TRUE(held.granted());
    TIniFile ini(iniPath);
    try {
        ini.writeString("DATES", "0101", "new");
        FAIL() << "no error";
    } catch (const ProfileWriteError& error) {
        EXPECT_EQ(error.what(), "Unable to write to " + iniPath);
    }
    EXPECT_EQ(readBytes(iniPath), "[DATES]\r\n0101=old\r\n");
}

TEST_F(ProfileLockTest, TakesOverTheLockOfAKilledProcess) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const DirectoryLock lock(temp.dir(), milliseconds(0));
        (void)!::write(ready[1], lock.granted() ? "y" : "n", 1);
        // The child never releases the lock itself; its death by SIGKILL has to do that.
        for (;;) {
            ::pause();
        }
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    EXPECT_FALSE(DirectoryLock(temp.dir(), milliseconds(0)).granted());
    ::kill(child, SIGKILL);
    // Besides checking for death by signal, this waits until the child has really ended, so the
    // write below does not race with it for the lock.
    EXPECT_EQ(waitForExit(child), -1);
    ::close(ready[0]);
    ::close(ready[1]);

    TIniFile ini(iniPath);
    ini.writeString("DATES", "0101", "after");
    EXPECT_EQ(ini.readString("DATES", "0101", ""), "after");
}

} // namespace
