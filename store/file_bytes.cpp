#include "store/file_bytes.h"

#include "store/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kPage = 4096;

std::size_t roundUpToPage(std::size_t n) {
    return (n + kPage - 1) / kPage * kPage;
}

} // namespace

ReadResult readFileBytes(const std::string& path, FileBytes& bytes, std::size_t limit) {
    // O_NONBLOCK keeps a FIFO at the path from blocking the open; it has no effect on a
    // regular file.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::missing : ReadResult::failed;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        return ReadResult::failed;
    }
    if (!S_ISREG(status.st_mode)) {
        return ReadResult::notRegular;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size > limit) {
        return ReadResult::tooLarge;
    }
    // The reported size is only a first guess (files of /proc report 0 and read on), so the
    // reads themselves stop once more than limit bytes came. They ask for whole pages, which
    // files of /proc that read in fixed records need; the last page may take the read up to
    // a page past the limit, never further.
    const std::size_t bound =
        limit >= std::numeric_limits<std::size_t>::max() - kPage ? limit : roundUpToPage(limit + 1);
    std::size_t capacity = std::min(bound, roundUpToPage(size + 1));
    std::unique_ptr<char[]> data;
    if (bytes.data && bytes.capacity >= capacity && bytes.capacity <= bound) {
        data = std::move(bytes.data);
        capacity = bytes.capacity;
    } else {
        data.reset(new (std::nothrow) char[capacity]);
    }
    bytes.size = 0;
    bytes.capacity = 0;
    if (!data) {
        return ReadResult::failed;
    }
    std::size_t filled = 0;
    for (;;) {
        if (filled == capacity) {
            if (capacity >= bound) {
                break;
            }
            const std::size_t grown = capacity > bound / 2 ? bound : capacity * 2;
            std::unique_ptr<char[]> larger(new (std::nothrow) char[grown]);
            if (!larger) {
                return ReadResult::failed;
            }
            std::copy(data.get(), data.get() + filled, larger.get());
            data = std::move(larger);
            capacity = grown;
        }
        const ssize_t got = ::read(fd.get(), data.get() + filled, capacity - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return ReadResult::failed;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
        // A file that reported a size holds that many bytes; once they came, the read is
        // done without asking for the end of file (a file that grew since reads on).
        if (size > 0 && filled == size) {
            break;
        }
    }
    if (filled > limit) {
        return ReadResult::tooLarge;
    }
    bytes.data = std::move(data);
    bytes.size = filled;
    bytes.capacity = capacity;
    return ReadResult::ok;
}
