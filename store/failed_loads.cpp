/*
 * Keeps one process-wide set of path strings behind a mutex; each function locks it for a single
 * set operation, so an answer from loadFailed may be outdated once it returns.
 */
#include "store/failed_loads.h"

#include <mutex>
#include <set>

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

void rememberFailedLoad(const std::string& path) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    // Paths are compared as plain strings, so two spellings of one file are separate entries; a
    // repeated insert changes nothing.
    r.paths.insert(path);
}

void forgetFailedLoad(const std::string& path) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.paths.erase(path);
}

bool loadFailed(const std::string& path) {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    return r.paths.count(path) != 0;
}

void forgetFailedLoads() {
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    r.paths.clear();
}
