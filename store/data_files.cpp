#include "store/data_files.h"

#include "store/atomic_file.h"
#include "store/data_text.h"
#include "store/file_bytes.h"
#include "store/file_lock.h"
#include "store/files_folder.h"
#include "store/path_parts.h"
#include "store/store_errors.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <sys/stat.h>

namespace {

// What keeping the old file did: nothing was there, a copy was made, or the old file itself
// was moved to the backup's name (then the new file is made with its owner and mode).
struct Kept {
    bool ok = true;
    std::optional<FileIdentity> movedAside;
};

// Keeps the file a save to path would replace as path + ".bak". Copying keeps the old file in
// place until the new one replaces it; a file that cannot be read (or is larger than any data
// file that loads) is renamed instead, which needs no read access.
Kept keepBackup(const std::string& path) {
    const std::optional<std::string> target = fileWrittenBy(path);
    if (!target) {
        return {false, std::nullopt};
    }
    struct stat status {};
    if (::lstat(target->c_str(), &status) != 0) {
        return {errno == ENOENT, std::nullopt};
    }
    const std::string backup = path + ".bak";
    FileBytes old;
    if (readFileBytes(*target, old, kListFileLimit) == ReadResult::ok &&
        replaceFileContents(backup, old.view(), identityOf(status))) {
        return {};
    }
    if (std::rename(target->c_str(), backup.c_str()) != 0) {
        return {false, std::nullopt};
    }
    return {true, identityOf(status)};
}

void saveDataFile(const std::string& path, std::string_view bytes) {
    ensureFolderOf(path); // the lock is taken on the folder, so it must exist first
    const DirectoryLock lock(directoryOf(path), kSaveLockWait);
    // Only a new file that cannot be written refuses the save; checked first, so that a
    // refused save leaves the old file where it was.
    if (!lock.granted() || !canReplaceFile(path)) {
        throw FileCreateError(path);
    }
    Kept kept;
    if (isUnloadedFile(path)) {
        kept = keepBackup(path);
        if (!kept.ok) {
            throw FileCreateError(path);
        }
    }
    if (!replaceFileContents(path, bytes, kept.movedAside)) {
        if (kept.movedAside) {
            // Put the old file back where it was found.
            const std::optional<std::string> target = fileWrittenBy(path);
            (void)std::rename((path + ".bak").c_str(), (target ? *target : path).c_str());
        }
        throw FileCreateError(path);
    }
    forgetUnloadedFile(path);
}

// Reads a data file to load, noting a failure of a file that is there. Past its limit, the
// notes fail as too long and the list as a file that cannot be opened. With absentIsNothing,
// no regular file at path gives nullopt instead of the open error.
std::optional<FileBytes> loadDataFile(const std::string& path, std::size_t limit,
                                      bool tooLargeIsTooLong, bool absentIsNothing = false) {
    FileBytes bytes;
    const ReadResult result = readFileBytes(path, bytes, limit);
    if (absentIsNothing && (result == ReadResult::missing || result == ReadResult::notRegular)) {
        return std::nullopt;
    }
    switch (result) {
    case ReadResult::ok:
        forgetUnloadedFile(path);
        return bytes;
    case ReadResult::missing:
        throw FileOpenError(path);
    case ReadResult::tooLarge:
        rememberUnloadedFile(path);
        if (tooLargeIsTooLong) {
            throw TextTooLongError();
        }
        throw FileOpenError(path);
    case ReadResult::notRegular:
    case ReadResult::failed:
        break;
    }
    rememberUnloadedFile(path);
    throw FileOpenError(path);
}

} // namespace

void saveList(const std::vector<std::string>& list, const std::string& path) {
    saveDataFile(path, listFileBytes(list));
}

std::vector<std::string> loadList(const std::string& path) {
    return listEntriesOf(loadDataFile(path, kListFileLimit, false)->view());
}

std::optional<std::vector<std::string>> loadListIfPresent(const std::string& path) {
    const std::optional<FileBytes> bytes = loadDataFile(path, kListFileLimit, false, true);
    if (!bytes) {
        return std::nullopt;
    }
    return listEntriesOf(bytes->view());
}

void saveNotes(std::string_view text, const std::string& path) {
    saveDataFile(path, text);
}

std::string loadNotes(const std::string& path) {
    std::string text = notesTextOf(loadDataFile(path, kNotesLimit, true)->view());
    if (text.size() > kNotesLimit) {
        // Saved with CR LF it would be a file that no longer loads.
        rememberUnloadedFile(path);
        throw TextTooLongError();
    }
    return text;
}

bool fileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}
