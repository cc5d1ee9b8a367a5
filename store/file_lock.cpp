#include "store/file_lock.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds kPollInterval{5};

std::atomic<dev_t> runDevice{0};
std::atomic<ino_t> runInode{0};

bool heldForRun(int fd) {
    struct stat status {};
    return runInode.load() != 0 && ::fstat(fd, &status) == 0 && status.st_dev == runDevice.load() &&
           status.st_ino == runInode.load();
}

} // namespace

void setFolderHeldForRun(dev_t device, ino_t inode) {
    runDevice = device;
    runInode = inode;
}

DirectoryLock::DirectoryLock(const std::string& directory, std::chrono::milliseconds wait) {
    fd_ = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0 && errno == EACCES) {
        // A folder that may be written but not listed still takes a save; it cannot be
        // locked, and goes on unlocked as on a file system without locks (flock fails EBADF).
        fd_ = ::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd_ < 0) {
        return;
    }
    if (heldForRun(fd_)) {
        granted_ = true;
        held_ = true;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            granted_ = true;
            held_ = true;
            return;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            // The file system keeps no such locks (some network file systems): the
            // replacement of the file is still whole, only concurrent copies may race.
            granted_ = errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL || errno == EBADF;
            return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}
