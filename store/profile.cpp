#include "store/profile.h"

#include "store/atomic_file.h"
#include "store/file_bytes.h"
#include "store/file_lock.h"
#include "store/files_folder.h"
#include "store/path_parts.h"
#include "store/profile_integer.h"
#include "store/profile_text.h"
#include "store/store_errors.h"

namespace {

constexpr std::size_t kKeptReadBuffer = 256 * 1024;

} // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

std::string TIniFile::readString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    // Reads come one after another at start-up and on every date change; they share one
    // buffer, which is let go when a large file took it.
    thread_local FileBytes bytes;
    std::string result(def);
    if (readFileBytes(fileName_, bytes, kSettingsFileLimit) == ReadResult::ok) {
        const std::optional<std::string_view> value =
            findProfileValue(bytes.view(), ProfileName(section), ProfileName(key));
        if (value) {
            result.assign(value->substr(0, kProfileValueLimit));
        }
    }
    if (bytes.capacity() > kKeptReadBuffer) {
        bytes = FileBytes();
    }
    return result;
}

int32_t TIniFile::readInteger(std::string_view section, std::string_view key, int32_t def) const {
    return parseProfileInteger(readString(section, key, "")).value_or(def);
}

bool TIniFile::readBool(std::string_view section, std::string_view key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void TIniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
    writeStrings(section, {{std::string(key), std::string(value)}});
}

void TIniFile::writeStrings(std::string_view section,
                            const std::vector<std::pair<std::string, std::string>>& values) {
    ensureFolderOf(fileName_); // the lock is taken on the folder, so it must exist first
    const DirectoryLock lock(directoryOf(fileName_), kSaveLockWait);
    if (!lock.granted()) {
        throw ProfileWriteError(fileName_);
    }
    FileBytes bytes;
    const ReadResult read = readFileBytes(fileName_, bytes, kSettingsFileLimit);
    // A file that is there but cannot be read is not replaced by one holding only these keys.
    if (read != ReadResult::ok && read != ReadResult::missing) {
        throw ProfileWriteError(fileName_);
    }
    const ProfileName sectionName(section);
    std::string content(bytes.view());
    for (const auto& [key, value] : values) {
        content = withProfileValue(content, sectionName, ProfileName(key), value);
    }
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
