/*
 * Keeps the file a save would replace under the first free backup name. keepOldFile tries a copy
 * first and falls back to renaming the old file, while putBack undoes only the rename. The
 * KeptFile carries the outcome between them, with movedAside set only when the file itself was
 * moved.
 */
#include "store/backup_files.h"

#include "store/data_files.h"
#include "store/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

std::string backupName(const std::string& path, unsigned number) {
    return number == 0 ? path + ".bak" : path + "." + std::to_string(number) + ".bak";
}

namespace {

bool standsAt(const std::string& path) {
    struct stat status {};
    // Only ENOENT shows a name to be free; one that cannot be examined counts as taken.
    return ::lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

} // namespace

KeptFile keepOldFile(const std::string& path) {
    const std::optional<std::string> target = fileWrittenBy(path);
    if (!target) {
        return {false, {}, std::nullopt};
    }
    struct stat status {};
    if (::lstat(target->c_str(), &status) != 0) {
        // With ENOENT there is nothing to keep, which counts as success; any other error is a
        // failure.
        return {errno == ENOENT, {}, std::nullopt};
    }
    const FileIdentity identity = identityOf(status);
    FileBytes old;
    bool copy = readFileBytes(*target, old, kListFileLimit) == ReadResult::ok;
    for (unsigned number = 0; number <= kLastBackupNumber; ++number) {
        const std::string backup = backupName(path, number);
        // A name taken by anything, a dangling link included, is passed over; a name taken
        // between this test and the file's placing is found by the placing itself.
        if (standsAt(backup)) {
            continue;
        }
        if (copy) {
            const NewFile written = writeNewFile(backup, old.view(), identity, path);
            if (written == NewFile::written) {
                return {true, backup, std::nullopt};
            }
            if (written == NewFile::taken) {
                continue;
            }
            // No copy could be written (a full disk, a file-size limit): move the old file.
            copy = false;
        }
        if (renameWithoutReplacing(*target, backup)) {
            if (status.st_uid == ::geteuid() || ::geteuid() == 0) {
                (void)::chmod(backup.c_str(), withOwnerAccess(identity.mode));
            }
            // identity was taken before the chmod above, so putBack can restore the original mode.
            return {true, backup, identity};
        }
        // EEXIST means the name was taken since the test, so the next number is tried; any other
        // error ends the search.
        if (errno != EEXIST) {
            return {false, {}, std::nullopt};
        }
    }
    return {false, {}, std::nullopt};
}

bool putBack(const KeptFile& kept, const std::string& path) {
    // A copy left the original in place, so there is nothing to move.
    if (!kept.movedAside) {
        return true;
    }
    const std::optional<std::string> target = fileWrittenBy(path);
    const std::string& place = target ? *target : path;
    if (!renameWithoutReplacing(kept.backup, place)) {
        return false;
    }
    (void)::chmod(place.c_str(), kept.movedAside->mode);
    return true;
}
