/*
 * Creates and deletes a single file by path, handing each result back as an outcome whose detail
 * carries the system's error text where one is known. Writing first makes the folder chain from
 * the top down, then swaps in the new contents.
 */
#include "exchange/today_autostart_file.h"

#include "store/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::string systemError(int error) {
    return std::strerror(error);
}

// Makes the folder and its missing parents. Returns 0 or the errno of the step that failed.
int makeFolders(const std::string& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0) {
        return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
    }
    const std::size_t slash = folder.find_last_of('/');
    // Parents come first, since mkdir makes one level only. The slash > 0 test ends the recursion
    // at the root: for "/a" nothing is left above to make.
    if (slash != std::string::npos && slash > 0) {
        if (const int error = makeFolders(folder.substr(0, slash))) {
            return error;
        }
    }
    // EEXIST is accepted because another process may make the folder between the stat and this
    // call.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return errno;
    }
    return 0;
}

} // namespace

AutostartOutcome writeAutostartEntry(const std::string& path, std::string_view text) {
    const std::string folder = path.substr(0, path.find_last_of('/'));
    if (const int error = makeFolders(folder)) {
        return {AutostartChange::failed,
                "cannot make the folder " + folder + ": " + systemError(error)};
    }
    if (!replaceFileContents(path, text)) {
        return {AutostartChange::failed, "cannot write " + path};
    }
    return {AutostartChange::written, {}};
}

AutostartOutcome removeAutostartEntry(const std::string& path) {
    if (::unlink(path.c_str()) == 0) {
        return {AutostartChange::removed, {}};
    }
    if (errno == ENOENT) {
        return {AutostartChange::wasAbsent, {}};
    }
    return {AutostartChange::failed, "cannot remove " + path + ": " + systemError(errno)};
}
