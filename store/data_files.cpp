#include "store/data_files.h"

#include "store/atomic_file.h"
#include "store/backup_files.h"
#include "store/data_text.h"
#include "store/file_bytes.h"
#include "store/file_lock.h"
#include "store/files_folder.h"
#include "store/path_parts.h"
#include "store/store_errors.h"

#include <optional>
#include <sys/stat.h>

namespace {

void saveDataFile(const std::string& path, std::string_view bytes) {
    ensureFolderOf(path); // the lock is taken on the folder, so it must exist first
    const DirectoryLock lock(directoryOf(path), kSaveLockWait);
    // Only a new file that cannot be written refuses the save; checked first, so that a
    // refused save leaves the old file where it was.
    if (!lock.granted() || !canReplaceFile(path)) {
        throw FileCreateError(path);
    }
    KeptFile kept;
    if (isUnloadedFile(path)) {
        kept = keepOldFile(path);
        if (!kept.ok) {
            throw FileCreateError(path);
        }
        if (!kept.movedAside) {
            // The old contents are safe in their copy (or there were none): a save that fails
            // below and is tried again keeps nothing more.
            forgetUnloadedFile(path);
        }
    }
    if (!replaceFileContents(path, bytes, kept.movedAside)) {
        // The old file goes back where it was found, to be kept again at the next save; should
        // that fail, it stays kept and there is nothing left to keep.
        if (kept.movedAside && !putBack(kept, path)) {
            forgetUnloadedFile(path);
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
