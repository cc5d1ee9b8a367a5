/*
 * Holds one allowed folder and one handler, set beforehand through allowCreatingFolder and
 * onFolderPresent, which ensureFolderOf uses to create the folder and report it present.
 */
#include "store/files_folder.h"

#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace {

std::string& creatableFolder() {
    static std::string folder;
    return folder;
}

// Made before main() runs, so it outlives the saves made at exit.
std::function<void()> folderPresent;

bool isDirectory(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

void allowCreatingFolder(std::string directory) {
    if (!directory.empty() && directory.back() != '/') {
        directory.push_back('/');
    }
    creatableFolder() = std::move(directory);
}

void ensureFolderOf(const std::string& path) {
    const std::string& folder = creatableFolder();
    const std::size_t slash = path.rfind('/');
    // With folder "/a/b/", path "/a/b/x" passes, but "/a/b/c/x" does not, as its part up to the
    // last slash is "/a/b/c/".
    if (folder.empty() || slash == std::string::npos || path.compare(0, slash + 1, folder) != 0 ||
        slash + 1 != folder.size()) {
        return;
    }
    if (!isDirectory(folder)) {
        // Starting at 1 skips the root slash; "/a/b/" makes "/a", then "/a/b".
        for (std::size_t next = folder.find('/', 1); next != std::string::npos;
             next = folder.find('/', next + 1)) {
            const std::string part = folder.substr(0, next);
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                return;
            }
        }
    }
    // Tested again, since EEXIST above may also mean that a plain file has the name.
    if (folderPresent && isDirectory(folder)) {
        folderPresent();
    }
}

void onFolderPresent(std::function<void()> handler) {
    folderPresent = std::move(handler);
}
