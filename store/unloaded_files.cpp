#include "store/unloaded_files.h"

#include <mutex>
#include <set>
#include <sys/stat.h>

namespace {

struct Registry {
    std::mutex mutex;
    std::set<std::string> paths;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

void rememberUnloadedFile(const std::string& path) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.paths.insert(path);
}

void forgetUnloadedFile(const std::string& path) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.paths.erase(path);
}

bool isUnloadedFile(const std::string& path) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    return r.paths.count(path) != 0;
}

void rememberExistingFilesAsUnloaded(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        // stat needs no read permission, so a file that cannot be read is remembered too;
        // anything else at the path is refused by the save on its own.
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            rememberUnloadedFile(path);
        }
    }
}

void forgetUnloadedFiles() {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.paths.clear();
}
