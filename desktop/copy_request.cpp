/*
 * Encodes a request, parses one from a growing buffer, and carries one to a listening copy.
 * sendCopyRequest encodes first, then tries to connect until the deadline; once connected it
 * checks the peer's user, sends the bytes and reads one answer byte. Its waits measure against the
 * same end point on a steady clock, so retries, sending and the answer share one time allowance.
 */
#include "desktop/copy_request.h"

#include "store/file_descriptor.h"

#include <QStringDecoder>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>

namespace {

constexpr char kMagic[4] = {'V', 'C', 'R', '1'};
constexpr std::size_t kNumberSize = 4;
constexpr std::chrono::milliseconds kRetryDelay{25};

void appendNumber(QByteArray& bytes, std::uint32_t value) {
    for (std::size_t i = 0; i < kNumberSize; ++i) {
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xffU));
    }
}

std::uint32_t numberAt(const QByteArray& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // The cast to unsigned char keeps a byte of 0x80 or more from being sign-extended into the
    // higher bits. Bytes 01 02 00 00 give 1 + 2 * 256 = 513.
    for (std::size_t i = 0; i < kNumberSize; ++i) {
        value |= static_cast<std::uint32_t>(
                     static_cast<unsigned char>(bytes[static_cast<qsizetype>(at + i)]))
                 << (8 * i);
    }
    return value;
}

bool decodeUtf8(const QByteArray& bytes, std::size_t at, std::size_t length, QString& text) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    text = decoder.decode(
        QByteArrayView(bytes).sliced(static_cast<qsizetype>(at), static_cast<qsizetype>(length)));
    return !decoder.hasError();
}

using Clock = std::chrono::steady_clock;

// Never negative, because poll takes a negative timeout as waiting without limit.
int millisecondsLeft(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Waits for the events on fd until end; false when the time ran out or the socket failed.
bool waitFor(int fd, short events, Clock::time_point end) {
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, millisecondsLeft(end));
        if (ready > 0) {
            // poll also wakes for an error or hang-up; without the wanted event that counts as
            // failure.
            return (entry.revents & events) != 0;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

bool sendAll(int fd, const QByteArray& bytes, Clock::time_point end) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE, which by
        // default ends the program. A full buffer gives EAGAIN, and the wait for room is then left
        // to waitFor with its deadline.
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent),
                   MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            if (!waitFor(fd, POLLOUT, end)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

QByteArray encodeCopyRequest(const CopyRequest& request) {
    QStringList strings{request.command};
    strings += request.arguments;
    if (request.command.isEmpty() ||
        static_cast<std::size_t>(strings.size()) > kMaxRequestStrings) {
        return {};
    }
    // A lone "activate" takes 20 bytes: 4 of magic, 4 for the count 1, 4 for the length 8 and 8 of
    // text.
    QByteArray bytes(kMagic, sizeof kMagic);
    appendNumber(bytes, static_cast<std::uint32_t>(strings.size()));
    for (const QString& text : strings) {
        const QByteArray utf8 = text.toUtf8();
        appendNumber(bytes, static_cast<std::uint32_t>(utf8.size()));
        bytes += utf8;
        if (static_cast<std::size_t>(bytes.size()) > kMaxRequestBytes) {
            return {};
        }
    }
    return bytes;
}

RequestParse parseCopyRequest(const QByteArray& bytes, CopyRequest& request, std::size_t* used) {
    const auto size = static_cast<std::size_t>(bytes.size());
    const std::size_t header = sizeof kMagic + kNumberSize;
    // Compares only what has arrived, so "VC" is still Incomplete while "VX" is refused at once.
    const std::size_t magicSeen = size < sizeof kMagic ? size : sizeof kMagic;
    if (std::memcmp(bytes.constData(), kMagic, magicSeen) != 0) {
        return RequestParse::Malformed;
    }
    if (size < header) {
        return RequestParse::Incomplete;
    }
    const std::uint32_t count = numberAt(bytes, sizeof kMagic);
    if (count == 0 || count > kMaxRequestStrings) {
        return RequestParse::Malformed;
    }
    std::size_t at = header;
    QStringList strings;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (size < at + kNumberSize) {
            // More bytes cannot help a buffer already past the bound.
            return size > kMaxRequestBytes ? RequestParse::Malformed : RequestParse::Incomplete;
        }
        const std::size_t length = numberAt(bytes, at);
        at += kNumberSize;
        // length is tested alone first, which keeps the sum small enough not to wrap. This comes
        // before the Incomplete test, so an oversized claim is refused without waiting for its
        // bytes.
        if (length > kMaxRequestBytes || at + length > kMaxRequestBytes) {
            return RequestParse::Malformed;
        }
        if (size < at + length) {
            return RequestParse::Incomplete;
        }
        QString text;
        if (!decodeUtf8(bytes, at, length, text)) {
            return RequestParse::Malformed;
        }
        strings.append(text);
        at += length;
    }
    if (strings.front().isEmpty()) {
        return RequestParse::Malformed;
    }
    // Written only after every string has passed, so other results leave request and used
    // untouched.
    request.command = strings.takeFirst();
    request.arguments = strings;
    if (used != nullptr) {
        *used = at;
    }
    return RequestParse::Complete;
}

HandOverResult sendCopyRequest(const std::string& socketPath, const CopyRequest& request,
                               std::chrono::milliseconds deadline) {
    const auto end = Clock::now() + deadline;
    HandOverResult result;
    const QByteArray bytes = encodeCopyRequest(request);
    sockaddr_un address{};
    // A path as long as sun_path is refused too: the zeroed address must keep a final zero byte
    // after it.
    if (bytes.isEmpty() || socketPath.size() >= sizeof address.sun_path) {
        return result;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
    for (;;) {
        const FileDescriptor socket(
            ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (socket.get() < 0) {
            return result;
        }
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) ==
            0) {
            struct ucred peer {};
            socklen_t length = sizeof peer;
            // Asked before anything is sent. On failure or another user's id, peer is still 0 and
            // the outcome is the one from before this connection.
            if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 ||
                peer.uid != ::geteuid()) {
                return result;
            }
            result.peer = peer.pid;
            // From here a listener is known, so a failed send, a timeout or an unknown answer byte
            // returns as NoAnswer.
            result.outcome = HandOver::NoAnswer;
            char answer = 0;
            if (!sendAll(socket.get(), bytes, end) || !waitFor(socket.get(), POLLIN, end) ||
                ::recv(socket.get(), &answer, 1, MSG_DONTWAIT) != 1) {
                return result;
            }
            if (answer == kRequestTaken) {
                result.outcome = HandOver::Taken;
            } else if (answer == kRequestRefused) {
                result.outcome = HandOver::Refused;
            }
            return result;
        }
        // EAGAIN: the running copy's queue of connections is full, it does not take them.
        if (errno == EAGAIN) {
            result.outcome = HandOver::NoAnswer;
        } else if (errno != ENOENT && errno != ECONNREFUSED && errno != EINTR) {
            return result;
        }
        // Reached when the socket does not exist yet, nobody listens on it, its queue is full or a
        // signal interrupted connect; the next try opens a new socket.
        if (millisecondsLeft(end) == 0) {
            return result;
        }
        std::this_thread::sleep_for(kRetryDelay);
    }
}
