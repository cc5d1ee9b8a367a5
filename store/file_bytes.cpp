#include "store/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

ReadResult readFileBytes(const std::string& path, FileBytes& bytes, std::size_t limit) {
    // O_NONBLOCK keeps a FIFO at the path from blocking the open; it has no effect on a
    // regular file.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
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
    // One byte more than fstat reports, so that a file that grew meanwhile is seen growing
    // and read to its end rather than cut.
    std::size_t capacity = size < limit ? size + 1 : size;
    std::unique_ptr<char[]> data(new (std::nothrow) char[capacity == 0 ? 1 : capacity]);
    if (!data) {
        return ReadResult::failed;
    }
    std::size_t filled = 0;
    for (;;) {
        if (filled == capacity) {
            if (capacity >= limit) {
                char probe = 0;
                ssize_t more = 0;
                do {
                    more = ::read(fd.get(), &probe, 1);
                } while (more < 0 && errno == EINTR);
                if (more < 0) {
                    return ReadResult::failed;
                }
                if (more > 0) {
                    return ReadResult::tooLarge;
                }
                break;
            }
            const std::size_t grown = capacity > limit / 2 ? limit : capacity * 2;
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
    }
    bytes.data = std::move(data);
    bytes.size = filled;
    return ReadResult::ok;
}
