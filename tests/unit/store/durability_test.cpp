// Every save flushes the new file to disk before it renames it over the old one; killing the
// process cannot show a missing flush, so the calls are watched through their seam.
#include "store/data_files.h"
#include "store/durability_calls.h"
#include "store/profile.h"
#include "store/store_errors.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Call {
    std::string name; // "fsync" or "rename"
    std::string path; // the file synced, or the file renamed
    std::string to;   // where it was renamed to
};

// The replacement calls are plain functions and cannot carry state of their own, so they share
// this log. Its order is the order in which the calls were made.
std::vector<Call>& calls() {
    static std::vector<Call> log;
    return log;
}

// fsync receives only a descriptor, so the file's name is read from its link under /proc/self/fd.
// readlink adds no terminator, which is why the length is used; a failure gives "?", which matches
// no path in the tests.
std::string pathOfDescriptor(int fd) {
    char target[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "?";
}

int recordedFsync(int fd) {
    // The name is looked up at the time of the sync, while the file still has the name it will be
    // renamed from. After the rename the link would show the new name.
    calls().push_back({"fsync", pathOfDescriptor(fd), ""});
    return ::fsync(fd);
}

int recordedRename(const char* from, const char* to) {
    calls().push_back({"rename", from, to});
    return ::rename(from, to);
}

// Fails as a disk error would, with errno set and nothing synced.
int failingFsync(int) {
    errno = EIO;
    return -1;
}

struct Save {
    const char* name;
    const char* fileName;
    std::function<void(const std::string& path)> save;
};

// The last entry marks the file as unloaded first, so that its save must also make a backup of the
// old file.
const std::vector<Save>& saves() {
    static const std::vector<Save> all{
        {"settings write", "VCalend.INI",
         [](const std::string& p) { TIniFile(p).writeString("DATES", "0101", "new"); }},
        {"list save", "VCal02.DAT", [](const std::string& p) { saveList({"new.bmp"}, p); }},
        {"notes save", "VCal01.DAT", [](const std::string& p) { saveNotes("new", p); }},
        {"notes save with its backup", "VCal01.DAT",
         [](const std::string& p) {
             rememberUnloadedFile(p);
             saveNotes("new", p);
         }},
    };
    return all;
}

class DurabilityTest : public StoreTest {
protected:
    void SetUp() override {
        // Both the marks and the log outlive a test, so each test starts with them empty.
        forgetUnloadedFiles();
        calls().clear();
    }
    void TearDown() override { forgetUnloadedFiles(); }
};

TEST_F(DurabilityTest, EverySaveSyncsTheNewFileBeforeTheRename) {
    for (const Save& save : saves()) {
        SCOPED_TRACE(save.name);
        calls().clear();
        const std::string path = temp.path(save.fileName);
        writeBytes(path, "old");
        {
            const ScopedDurabilityCalls watch({recordedFsync, recordedRename});
            save.save(path);
        }
        std::vector<std::string> renamedTo;
        for (std::size_t i = 0; i < calls().size(); ++i) {
            const Call& call = calls()[i];
            if (call.name != "rename") {
                continue;
            }
            renamedTo.push_back(call.to);
            bool synced = false;
            // Only a sync of the same file and before this rename counts. In the order sync new
            // file, rename, sync directory, the rename is at index 1: this loop finds index 0, and
            // the one below finds index 2.
            for (std::size_t j = 0; j < i; ++j) {
                synced = synced || (calls()[j].name == "fsync" && calls()[j].path == call.path);
            }
            EXPECT_TRUE(synced) << call.path << " renamed to " << call.to << " unsynced";
            // The directory is synced after the rename, so the new name lasts too.
            bool directorySynced = false;
            for (std::size_t j = i + 1; j < calls().size(); ++j) {
                directorySynced = directorySynced ||
                                  (calls()[j].name == "fsync" && calls()[j].path == temp.dir());
            }
            EXPECT_TRUE(directorySynced) << "after the rename to " << call.to;
        }
        // With no rename at all the loop above would check nothing and the test would pass.
        ASSERT_FALSE(renamedTo.empty());
        // The last rename must put the new file in place, so any rename made for a backup comes
        // before it.
        EXPECT_EQ(renamedTo.back(), path);
        ::unlink((path + ".bak").c_str());
        ::unlink(path.c_str());
    }
}

TEST_F(DurabilityTest, AFailedSyncFailsTheSaveAndKeepsTheOldFile) {
    for (const Save& save : saves()) {
        SCOPED_TRACE(save.name);
        const std::string path = temp.path(save.fileName);
        writeBytes(path, "old");
        const std::string expected = std::string(save.fileName) == "VCalend.INI"
                                         ? "Unable to write to "
                                         : "Cannot create file ";
        std::string message;
        {
            // Only the sync fails while rename still works, so a save that ignored the error would
            // replace "old" and be noticed.
            const ScopedDurabilityCalls failing({failingFsync, ::rename});
            try {
                save.save(path);
            } catch (const StoreError& error) {
                message = error.what();
            }
        }
        EXPECT_EQ(message, expected + path);
        EXPECT_EQ(readBytes(path), "old");
        // The single name left shows that neither a temporary file nor a backup remains after the
        // failure.
        EXPECT_EQ(directoryEntries(temp.dir()), std::vector<std::string>{save.fileName});
        ::unlink(path.c_str());
    }
}

} // namespace
