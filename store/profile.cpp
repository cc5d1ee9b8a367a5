#include "store/profile.h"

#include "store/atomic_file.h"
#include "store/file_bytes.h"
#include "store/file_lock.h"
#include "store/profile_integer.h"
#include "store/profile_text.h"
#include "store/store_errors.h"

#include <chrono>

namespace {

// Another copy of the program holds the lock only for one rewrite of a small file.
constexpr std::chrono::milliseconds kLockWait{5000};

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::string TIniFile::readString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    FileBytes bytes;
    if (readFileBytes(fileName_, bytes) == ReadResult::ok) {
        const std::optional<std::string_view> value =
            findProfileValue(bytes.view(), ProfileName(section), ProfileName(key));
        if (value) {
            return std::string(value->substr(0, kProfileValueLimit));
        }
    }
    return std::string(def);
}

int32_t TIniFile::readInteger(std::string_view section, std::string_view key, int32_t def) const {
    return parseProfileInteger(readString(section, key, "")).value_or(def);
}

bool TIniFile::readBool(std::string_view section, std::string_view key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    const DirectoryLock lock(directoryOf(fileName_), kLockWait);
    if (!lock.granted()) {
        throw ProfileWriteError(fileName_);
    }
    FileBytes bytes;
    const ReadResult read = readFileBytes(fileName_, bytes);
    // A file that is there but cannot be read is not replaced by one holding only this key.
    if (read != ReadResult::ok && read != ReadResult::missing) {
        throw ProfileWriteError(fileName_);
    }
    const std::string content =
        withProfileValue(bytes.view(), ProfileName(section), ProfileName(key), value);
    if (!replaceFileContents(fileName_, content)) {
        throw ProfileWriteError(fileName_);
    }
}

void TIniFile::writeInteger(std::string_view section, std::string_view key, int32_t value) {
    writeString(section, key, std::to_string(value));
}

void TIniFile::writeBool(std::string_view section, std::string_view key, bool value) {
    writeString(section, key, value ? "1" : "0");
}
