// A data file whose contents the run does not hold is kept as NAME.bak before its first save
// replaces it: copied where it can be read, moved aside where it cannot.
#include "store/data_directory.h"
#include "store/data_files.h"
#include "store/store_errors.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <functional>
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

// Start-up stopped at the list (step 4), so the notes were never loaded: the first save of the
// notes keeps them; the list, loaded later, and a file that was not there get no backup.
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

// A file that can be written but not read: the load fails, the save moves the file aside
// (no read needed) and writes the new one with the old owner's mode.
TEST_F(KeptFilesTest, MovesAsideAFileThatCannotBeRead) {
    ASSERT_EQ(::chmod(temp.dir().c_str(), 0777), 0);
    for (const DataFile& file : dataFiles()) {
        SCOPED_TRACE(file.name);
        const std::string path = temp.path(file.fileName);
        writeBytes(path, file.oldBytes);
        ASSERT_EQ(::chmod(path.c_str(), 0622), 0);
        const int status = loadFailsThenSave(file, path, "");
        EXPECT_EQ(status, 0) << "3: the load succeeded, 4: the save failed";
        EXPECT_EQ(readBytes(path + ".bak"), file.oldBytes);
        EXPECT_EQ(ownerOf(path + ".bak"), 0u);
        EXPECT_EQ(fileMode(path + ".bak"), 0622u);
        EXPECT_EQ(readBytes(path), file.savedBytes);
        EXPECT_EQ(fileMode(path), 0622u);
    }
    EXPECT_EQ(directoryEntries(temp.dir()),
              (Names{"VCal01.DAT", "VCal01.DAT.bak", "VCal02.DAT", "VCal02.DAT.bak"}));
}

// Only a new file that cannot be written refuses the save: then nothing moves.
TEST_F(KeptFilesTest, RefusesTheSaveOnlyWhenTheNewFileCannotBeWritten) {
    ASSERT_EQ(::chmod(temp.dir().c_str(), 0777), 0);
    for (const DataFile& file : dataFiles()) {
        SCOPED_TRACE(file.name);
        const std::string path = temp.path(file.fileName);
        writeBytes(path, file.oldBytes);
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        const int status = loadFailsThenSave(file, path, "Cannot create file " + path);
        EXPECT_EQ(status, 0) << "3: the load succeeded, 4: not the create error";
        EXPECT_EQ(readBytes(path), file.oldBytes);
        EXPECT_EQ(fileMode(path), 0600u);
    }
    EXPECT_EQ(directoryEntries(temp.dir()), (Names{"VCal01.DAT", "VCal02.DAT"}));
}

// A private file stays private: the backup of a file that failed to load takes its mode, as
// the saved file does, whatever the umask and an older backup's mode.
TEST_F(KeptFilesTest, GivesTheBackupTheFilesMode) {
    const mode_t previous = ::umask(022);
    for (const unsigned mode : {0600u, 0640u, 0644u}) {
        for (const bool olderBackup : {false, true}) {
            SCOPED_TRACE(std::to_string(mode) + (olderBackup ? " over an older backup" : ""));
            forgetUnloadedFiles();
            const std::string path = temp.path("VCal01.DAT");
            const std::string tooLong(32759, 'x');
            writeBytes(path, tooLong);
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
            ::unlink((path + ".bak").c_str());
            if (olderBackup) {
                writeBytes(path + ".bak", "older");
                ASSERT_EQ(::chmod((path + ".bak").c_str(), 0666), 0);
            }
            EXPECT_THROW(loadNotes(path), TextTooLongError);
            saveNotes("new", path);
            EXPECT_EQ(readBytes(path + ".bak"), tooLong);
            EXPECT_EQ(fileMode(path + ".bak"), mode);
            EXPECT_EQ(readBytes(path), "new");
            EXPECT_EQ(fileMode(path), mode);
        }
    }
    ::umask(previous);
}

} // namespace
