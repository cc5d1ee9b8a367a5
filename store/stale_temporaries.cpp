/*
 * Sweeps one directory for leftover temporary files. The lock comes first, then each entry is
 * tested by name and by file type before it is unlinked. If the lock is taken or the directory
 * cannot be opened, the sweep ends at once with 0.
 */
#include "store/stale_temporaries.h"

#include "store/file_lock.h"

#include <cctype>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomPartLength = 6;

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

bool isTemporaryNameOf(std::string_view name, std::string_view fileName) {
    // The exact length is checked first, which keeps the index and the substr calls below in
    // range. For a 10-character file name it is 1 + 10 + 1 + 6 + 4 = 22.
    const std::size_t length = 1 + fileName.size() + 1 + kRandomPartLength + kSuffix.size();
    if (name.size() != length || name[0] != '.' || name.substr(1, fileName.size()) != fileName ||
        name[1 + fileName.size()] != '.' || name.substr(length - kSuffix.size()) != kSuffix) {
        return false;
    }
    for (const char c : name.substr(2 + fileName.size(), kRandomPartLength)) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            return false;
        }
    }
    return true;
}

int removeStaleTemporaryFiles(const std::string& directory,
                              const std::vector<std::string>& fileNames) {
    const DirectoryLock lock(directory, std::chrono::milliseconds(0));
    if (!lock.held()) {
        return 0;
    }
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
    if (!dir) {
        return 0;
    }
    // The descriptor belongs to dir and is closed with it, so it must not be closed separately.
    const int dirFd = ::dirfd(dir.get());
    int removed = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        bool ours = false;
        for (const std::string& fileName : fileNames) {
            ours = ours || isTemporaryNameOf(name, fileName);
        }
        struct stat status {};
        // A symbolic link is examined itself, not its target, so a link with a matching name
        // stays.
        if (ours && ::fstatat(dirFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && ::unlinkat(dirFd, entry->d_name, 0) == 0) {
            ++removed;
        }
    }
    return removed;
}
