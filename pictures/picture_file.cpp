#include "pictures/picture_file.h"

#include "pictures/reading/picture_load_error.h"
#include "store/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Growth step for a file whose reported size is too small: a pseudo-file says 0.
constexpr qsizetype minimumGrowth = 64 * 1024;

[[noreturn]] void fail(const char* what, const std::string& path) {
    throw PictureLoadError(std::string(what) + " " + path);
}

// Fills buffer[filled, end) from the file; returns the new fill, which stays below end
// only when the file has ended.
qsizetype readInto(int fd, char* buffer, qsizetype filled, qsizetype end, const std::string& path) {
    while (filled < end) {
        const ssize_t got = ::read(fd, buffer + filled, static_cast<std::size_t>(end - filled));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("Cannot read picture file", path);
        }
        if (got == 0) {
            break;
        }
        filled += got;
    }
    return filled;
}

bool isRegularFile(const struct stat& status) {
    return S_ISREG(status.st_mode);
}

} // namespace

QByteArray readPictureFile(const std::string& path, qint64 maxBytes,
                           const std::function<void(QByteArrayView start)>& checkStart) {
    // Devices and FIFOs are refused before they are opened: opening one can block, or act
    // (a tape rewinds, a watchdog starts), and reading one may never end.
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0 || !isRegularFile(status)) {
        fail("Cannot open picture file", path);
    }
    // O_NONBLOCK keeps the open from waiting should a FIFO have taken the file's place since;
    // it changes nothing for a regular file.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0 || ::fstat(fd.get(), &status) != 0 || !isRegularFile(status)) {
        fail("Cannot open picture file", path);
    }
    if (status.st_size > maxBytes) {
        fail("Picture file too large:", path);
    }
    // One byte more than the file reports, so that its end is seen without growing the buffer.
    const qsizetype limit = static_cast<qsizetype>(maxBytes) + 1;
    qsizetype capacity = std::min<qsizetype>(
        std::max<qsizetype>(static_cast<qsizetype>(status.st_size) + 1, pictureFileStartBytes),
        limit);
    QByteArray bytes(capacity, Qt::Uninitialized);

    const qsizetype startBytes = std::min(pictureFileStartBytes, capacity);
    qsizetype filled = readInto(fd.get(), bytes.data(), 0, startBytes, path);
    if (checkStart) {
        checkStart(QByteArrayView(bytes.constData(), filled));
    }
    if (filled == startBytes) {
        for (;;) {
            filled = readInto(fd.get(), bytes.data(), filled, capacity, path);
            if (filled < capacity) {
                break;
            }
            // The file gives more than it reported: grow, but never past the limit.
            if (capacity == limit) {
                fail("Picture file too large:", path);
            }
            capacity = std::min(std::max(capacity * 2, minimumGrowth), limit);
            QByteArray larger(capacity, Qt::Uninitialized);
            std::memcpy(larger.data(), bytes.constData(), static_cast<std::size_t>(filled));
            bytes.swap(larger);
        }
    }
    bytes.truncate(filled);
    return bytes;
}
