#include "store/data_files.h"

#include "store/atomic_file.h"
#include "store/data_text.h"
#include "store/file_bytes.h"
#include "store/store_errors.h"

#include <limits>
#include <sys/stat.h>

namespace {

// Copies the file at path to path + ".bak"; true when nothing needs keeping or it was kept.
bool keepBackup(const std::string& path) {
    FileBytes old;
    switch (readFileBytes(path, old)) {
    case ReadResult::ok:
        return replaceFileContents(path + ".bak", old.view());
    case ReadResult::missing:
    case ReadResult::notRegular: // the save is refused on its own then
        return true;
    case ReadResult::tooLarge:
    case ReadResult::failed:
        break;
    }
    return false;
}

void saveDataFile(const std::string& path, std::string_view bytes) {
    if (loadFailed(path) && !keepBackup(path)) {
        throw FileCreateError(path);
    }
    if (!replaceFileContents(path, bytes)) {
        throw FileCreateError(path);
    }
    forgetFailedLoad(path);
}

// Reads a data file to load, noting a failure of a file that is there.
FileBytes loadDataFile(const std::string& path, std::size_t limit) {
    FileBytes bytes;
    switch (readFileBytes(path, bytes, limit)) {
    case ReadResult::ok:
        forgetFailedLoad(path);
        return bytes;
    case ReadResult::missing:
        throw FileOpenError(path);
    case ReadResult::tooLarge:
        rememberFailedLoad(path);
        throw TextTooLongError();
    case ReadResult::notRegular:
    case ReadResult::failed:
        break;
    }
    rememberFailedLoad(path);
    throw FileOpenError(path);
}

} // namespace

void saveList(const std::vector<std::string>& list, const std::string& path) {
    saveDataFile(path, listFileBytes(list));
}

std::vector<std::string> loadList(const std::string& path) {
    const FileBytes bytes = loadDataFile(path, std::numeric_limits<std::size_t>::max());
    return listEntriesOf(bytes.view());
}

void saveNotes(std::string_view text, const std::string& path) {
    saveDataFile(path, text);
}

std::string loadNotes(const std::string& path) {
    const FileBytes bytes = loadDataFile(path, kNotesLimit);
    return notesTextOf(bytes.view());
}

bool fileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}
