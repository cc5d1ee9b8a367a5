#include "store/atomic_file.h"

#include "store/durability_calls.h"
#include "store/path_parts.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinkDepth = 40;

} // namespace

std::optional<std::string> fileWrittenBy(std::string path) {
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat status {};
        // A path that cannot be examined is returned as it is: it may name a file still to be
        // made, and replaceable() judges the other errors.
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return path;
        }
        // Some file systems report a link size of 0, hence the spare bytes. A result that fills
        // the buffer may be cut short and is refused below.
        std::string target(static_cast<std::size_t>(status.st_size) + 256, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(length));
        // A relative target counts from the link's own directory: /a/link pointing to b leads to
        // /a/b.
        path = target.front() == '/' ? target : directoryOf(path) + "/" + target;
    }
    return std::nullopt;
}

namespace {

// One write may take only part of the bytes, so the rest is offered again. An interrupted call is
// retried, while a write of 0 bytes counts as failure rather than looping forever.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A name the program never reads as data: a leading dot, a random part and ".tmp".
std::string temporaryName(const std::string& directory, const std::string& baseName) {
    static std::atomic<uint64_t> counter{0};
    const auto now =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    uint64_t mix = now ^ (static_cast<uint64_t>(::getpid()) << 32) ^
                   (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    mix ^= mix >> 29;
    mix *= 0xBF58476D1CE4E5B9ull;
    mix ^= mix >> 32;
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, 'A');
    // Takes base-62 digits, lowest first: a mix of 63 would give "BBAAAA".
    for (char& c : suffix) {
        c = kAlphabet[mix % 62];
        mix /= 62;
    }
    return directory + "/." + baseName + "." + suffix + ".tmp";
}

// Tested besides access(), which lets root write whatever the mode bits say.
bool hasWriteBit(mode_t mode) {
    return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // The rename has happened; a file system that cannot sync a directory does not undo it.
        (void)durabilityCalls().fsync(fd);
        ::close(fd);
    }
}

// The checks before a replacement: the directory can take a new file, and what stands at the
// target, if anything, is a regular file with a write bit that this process may rename over.
// Who owns the old file does not matter: the new file is a file of its own, put in its place.
bool replaceable(const std::string& target, std::optional<struct stat>& old) {
    const std::string directory = directoryOf(target);
    struct stat directoryStatus {};
    if (::stat(directory.c_str(), &directoryStatus) != 0 || !S_ISDIR(directoryStatus.st_mode) ||
        !hasWriteBit(directoryStatus.st_mode) || ::access(directory.c_str(), W_OK | X_OK) != 0) {
        return false;
    }
    struct stat oldStatus {};
    if (::lstat(target.c_str(), &oldStatus) != 0) {
        old.reset();
        return errno == ENOENT;
    }
    old = oldStatus;
    // In a sticky directory (as /tmp) only the owner of a file, or of the directory, may
    // rename over it.
    const uid_t self = ::geteuid();
    const bool renameAllowed = (directoryStatus.st_mode & S_ISVTX) == 0 || self == 0 ||
                               oldStatus.st_uid == self || directoryStatus.st_uid == self;
    return S_ISREG(oldStatus.st_mode) && hasWriteBit(oldStatus.st_mode) && renameAllowed;
}

// Gives the new file the owner and group of identity where this process may, and its mode
// with read and write for the owner; a file without identity keeps what the umask left, with
// read and write for the owner. A group or owner that cannot be given stays this process's.
bool applyIdentity(int fd, const std::optional<FileIdentity>& identity) {
    mode_t mode = 0;
    if (identity) {
        // Owner first: changing it may clear set-id bits that the mode then restores.
        if ((identity->owner != ::geteuid() || identity->group != ::getegid()) &&
            ::fchown(fd, identity->owner, identity->group) != 0 && identity->group != ::getegid()) {
            (void)::fchown(fd, static_cast<uid_t>(-1), identity->group);
        }
        mode = identity->mode;
    } else {
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            return false;
        }
        mode = status.st_mode & 07777;
    }
    return ::fchmod(fd, withOwnerAccess(mode)) == 0;
}

// Writes bytes to a fresh temporary file in directory named after baseName, synced to disk and
// closed; its path, or nullopt with nothing left behind.
std::optional<std::string> writeTemporaryFile(const std::string& directory,
                                              const std::string& baseName, std::string_view bytes,
                                              const std::optional<FileIdentity>& identity) {
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryName(directory, baseName);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) {
            return std::nullopt;
        }
    }
    if (fd < 0) {
        return std::nullopt;
    }
    bool ok =
        applyIdentity(fd, identity) && writeAll(fd, bytes) && durabilityCalls().fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    return temporary;
}

} // namespace

mode_t withOwnerAccess(mode_t mode) {
    return mode | S_IRUSR | S_IWUSR;
}

FileIdentity identityOf(const struct stat& status) {
    return {status.st_uid, status.st_gid, static_cast<mode_t>(status.st_mode & 07777)};
}

bool canReplaceFile(const std::string& path) {
    const std::optional<std::string> target = fileWrittenBy(path);
    std::optional<struct stat> old;
    return target && replaceable(*target, old);
}

bool replaceFileContents(const std::string& path, std::string_view bytes,
                         const std::optional<FileIdentity>& like) {
    const std::optional<std::string> target = fileWrittenBy(path);
    std::optional<struct stat> old;
    if (!target || !replaceable(*target, old)) {
        return false;
    }
    const std::string directory = directoryOf(*target);
    const std::optional<FileIdentity> identity = like  ? like
                                                 : old ? std::optional(identityOf(*old))
                                                       : std::nullopt;
    const std::optional<std::string> temporary =
        writeTemporaryFile(directory, baseNameOf(*target), bytes, identity);
    if (!temporary) {
        return false;
    }
    if (durabilityCalls().rename(temporary->c_str(), target->c_str()) != 0) {
        ::unlink(temporary->c_str());
        return false;
    }
    syncDirectory(directory);
    return true;
}

bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system that cannot refuse to replace: test first. The callers hold the
    // directory's lock, so no other copy of the program comes in between.
    struct stat status {};
    if (::lstat(to.c_str(), &status) == 0) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

NewFile writeNewFile(const std::string& path, std::string_view bytes, const FileIdentity& like,
                     const std::string& temporaryOf) {
    const std::string directory = directoryOf(path);
    const std::optional<std::string> temporary =
        writeTemporaryFile(directory, baseNameOf(temporaryOf), bytes, like);
    if (!temporary) {
        return NewFile::failed;
    }
    if (!renameWithoutReplacing(*temporary, path)) {
        const bool taken = errno == EEXIST;
        ::unlink(temporary->c_str());
        return taken ? NewFile::taken : NewFile::failed;
    }
    syncDirectory(directory);
    return NewFile::written;
}
