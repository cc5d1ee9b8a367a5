#include "store/file_bytes.h"

#include "store/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kPage = 4096;

std::size_t roundUpToPage(std::size_t n) {
    return (n + kPage - 1) / kPage * kPage;
}

// O_NONBLOCK keeps a FIFO at the path from blocking the open; it has no effect on a
// regular file.
int openWithoutBlocking(const std::string& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

// ok with the size the file reports when it is a regular file within the limit.
ReadResult checkFile(int fd, std::size_t limit, std::size_t& reportedSize) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return ReadResult::failed;
    }
    if (!S_ISREG(status.st_mode)) {
        return ReadResult::notRegular;
    }
    reportedSize = static_cast<std::size_t>(status.st_size);
    return reportedSize > limit ? ReadResult::tooLarge : ReadResult::ok;
}

// The reported size is only a first guess (files of /proc report 0 and read on), so the
// reads themselves stop once more than limit bytes came. They ask for whole pages, which
// files of /proc that read in fixed records need; the last page may take the reads up to a
// page past the limit, never further. This is the most they may take.
std::size_t readBound(std::size_t limit) {
    return limit >= std::numeric_limits<std::size_t>::max() - kPage ? limit
                                                                    : roundUpToPage(limit + 1);
}

// Room for the reported size and one byte more, which shows the end of the file, in whole
// pages and within the bound. The room the buffer already has is kept when it is large
// enough and within the bound. Throws std::bad_alloc.
void makeFirstRoom(std::vector<char>& buffer, std::size_t reportedSize, std::size_t bound) {
    const std::size_t wanted = std::min(bound, roundUpToPage(reportedSize + 1));
    if (buffer.size() >= wanted && buffer.size() <= bound) {
        return;
    }
    buffer = std::vector<char>();
    buffer.reserve(wanted);
    buffer.resize(wanted);
}

// Doubles the room, up to the bound and exactly to it, so memory stays near the limit;
// false when the room is at the bound already. Throws std::bad_alloc.
bool growRoom(std::vector<char>& buffer, std::size_t bound) {
    const std::size_t room = buffer.size();
    if (room >= bound) {
        return false;
    }
    const std::size_t grown = room > bound / 2 ? bound : room * 2;
    buffer.reserve(grown);
    buffer.resize(grown);
    return true;
}

// Reads into the buffer from its start, growing it, until the end of the file or the
// bound; the count of bytes read, or nullopt when a read fails. A file that reported a size
// holds that many bytes: once exactly that many came, the reads stop without asking for the
// end of the file. A file that grew since its size was taken gives more than its size to
// the read that passes it, and is read on to its end. Throws std::bad_alloc.
std::optional<std::size_t> readToEnd(int fd, std::vector<char>& buffer, std::size_t reportedSize,
                                     std::size_t bound) {
    std::size_t filled = 0;
    for (;;) {
        if (filled == buffer.size() && !growRoom(buffer, bound)) {
            return filled;
        }
        const ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            return filled;
        }
        filled += static_cast<std::size_t>(got);
        if (reportedSize > 0 && filled == reportedSize) {
            return filled;
        }
    }
}

} // namespace

ReadResult readFileBytes(const std::string& path, FileBytes& bytes, std::size_t limit) {
    const FileDescriptor fd(openWithoutBlocking(path));
    if (fd.get() < 0) {
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::missing : ReadResult::failed;
    }
    std::size_t reportedSize = 0;
    if (const ReadResult checked = checkFile(fd.get(), limit, reportedSize);
        checked != ReadResult::ok) {
        return checked;
    }
    bytes.size = 0;
    std::optional<std::size_t> filled;
    try {
        const std::size_t bound = readBound(limit);
        makeFirstRoom(bytes.buffer, reportedSize, bound);
        filled = readToEnd(fd.get(), bytes.buffer, reportedSize, bound);
    } catch (const std::bad_alloc&) {
        filled = std::nullopt;
    }
    if (!filled || *filled > limit) {
        bytes.buffer = std::vector<char>();
        return filled ? ReadResult::tooLarge : ReadResult::failed;
    }
    bytes.size = *filled;
    return ReadResult::ok;
}
