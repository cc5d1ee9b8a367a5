#pragma once
// An exclusive lock that running copies of the program take on the directory holding the
// settings file while they rewrite it. It lives on the directory itself, so no lock file is
// left beside the data; the kernel drops it when its holder exits, killed or not.

#include <chrono>
#include <string>
#include <sys/types.h>

// How long a save waits for another copy of the program, which holds the lock only for one
// replacement of a small file.
inline constexpr std::chrono::milliseconds kSaveLockWait{5000};

// The running copy holds an exclusive lock on its files' folder for its whole run, on a
// descriptor of its own (one copy per folder). A DirectoryLock on that folder in the same
// process then counts as held at once, where flock would see the two descriptors conflict.
// Set before the first save; device 0 and inode 0 clear it.
void setFolderHeldForRun(dev_t device, ino_t inode);

class DirectoryLock {
public:
    // Waits up to wait for the lock. granted() is true once it is held, and also on a file
    // system that keeps no such locks, where the caller goes on unlocked.
    DirectoryLock(const std::string& directory, std::chrono::milliseconds wait);
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    ~DirectoryLock();

    bool granted() const { return granted_; }
    // True only when the lock is really held, not merely granted by a file system that keeps
    // no locks.
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool granted_ = false;
    bool held_ = false;
};
