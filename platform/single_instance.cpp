/*
 * Keeps one running copy per folder by using an abstract socket name as the lock: the process that
 * binds it is the running copy, and one that can connect to it came later. claim() tries to
 * connect before it tries to bind, and repeats the pair when another copy binds in between. After
 * that the Qt event loop drives the work: the listener's notifier accepts connections, each gets
 * its own notifier, and readRequest() takes one message, closes the connection and emits
 * raiseRequested() for a valid request. bringToFront() uses none of this state.
 */
#include "platform/single_instance.h"

#include "store/file_descriptor.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr int kConnectTimeoutMs = 1000;
// Two copies started together: the one that lost the race to listen retries connecting
// while the winner comes up.
constexpr int kClaimAttempts = 20;
constexpr unsigned long kRetryDelayMs = 100;
constexpr std::string_view kRaiseRequest = "raise\n";
constexpr int kBacklog = 8;

// The canonical path of a folder that may not exist yet: the deepest existing parent made
// canonical, followed by the components below it.
QString intendedCanonicalPath(const std::string& folder) {
    QString path = QDir::cleanPath(QFileInfo(QFile::decodeName(folder.c_str())).absoluteFilePath());
    QStringList missing;
    // Walks up to the first folder that exists. If only /home/u exists, "/home/u/new/data" leaves
    // path at "/home/u" and missing as "new", "data"; prepending keeps them in order.
    while (!QFileInfo::exists(path) && path != QStringLiteral("/")) {
        missing.prepend(QFileInfo(path).fileName());
        path = QFileInfo(path).path();
    }
    QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath() is empty when the path cannot be resolved, for instance because it has
    // just been removed.
    if (canonical.isEmpty()) {
        canonical = path;
    }
    for (const QString& part : missing) {
        canonical = QDir::cleanPath(canonical + QLatin1Char('/') + part);
    }
    return canonical;
}

// The address of a name in the abstract namespace: a leading NUL, then the name's bytes.
struct AbstractAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

AbstractAddress abstractAddress(const QString& name) {
    AbstractAddress result;
    result.address.sun_family = AF_UNIX;
    // One byte of sun_path goes to the leading NUL; a name too long for the rest is cut.
    const QByteArray bytes = name.toUtf8().left(sizeof result.address.sun_path - 1);
    std::memcpy(result.address.sun_path + 1, bytes.constData(), static_cast<size_t>(bytes.size()));
    // Abstract names are compared over the whole given length, NULs included, so the length must
    // cover just the bytes used. Both connect and bind take it from here and so agree on the name.
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                           static_cast<size_t>(bytes.size()));
    return result;
}

int streamSocket(int flags = 0) {
    // Without SOCK_CLOEXEC a program started by this one could inherit the listening socket and
    // hold the name after this process ends.
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
}

// The user id of the process at the other end of a connected socket; -1 if unknown.
long peerUserId(int fd) {
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        return -1;
    }
    return static_cast<long>(credentials.uid);
}

void warn(const QString& text) {
    const QByteArray line = QStringLiteral("Vantry Calendar: %1\n").arg(text).toLocal8Bit();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

// Asked: a copy of the same user took the connection. NoOne: no connection could be made.
// Stranger: the listener belongs to another user.
enum class Contact { Asked, NoOne, Stranger };

Contact askRunningCopy(const AbstractAddress& address) {
    const FileDescriptor socket(streamSocket());
    if (socket.get() < 0) {
        return Contact::NoOne;
    }
    // A copy too busy to take the connection counts as none after the timeout.
    const timeval timeout{kConnectTimeoutMs / 1000, (kConnectTimeoutMs % 1000) * 1000};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    // On Linux the send timeout also limits connect(), which would otherwise block while the
    // listener's backlog is full.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address.address),
                  address.length) != 0) {
        return Contact::NoOne;
    }
    if (peerUserId(socket.get()) != static_cast<long>(::getuid())) {
        return Contact::Stranger;
    }
    // The answer does not matter: the running copy comes forward if the request arrives.
    [[maybe_unused]] const ssize_t sent =
        ::send(socket.get(), kRaiseRequest.data(), kRaiseRequest.size(), MSG_NOSIGNAL);
    return Contact::Asked;
}

} // namespace

SingleInstance::SingleInstance(const std::string& folder, QObject* parent)
    : QObject(parent), name(socketName(folder)) {}

SingleInstance::~SingleInstance() {
    // Each notifier goes before its descriptor is closed, so Qt is not left watching a closed or
    // reused number.
    for (const auto& [fd, notifier] : connections) {
        delete notifier;
        ::close(fd);
    }
    if (listener >= 0) {
        delete listenerNotifier;
        ::close(listener);
    }
}

QString SingleInstance::socketName(const std::string& folder) {
    // 32 hex digits keep 128 bits of the hash. With the prefix and a user id of up to ten digits
    // the name is at most 59 bytes, so abstractAddress() does not cut it.
    const QByteArray hash =
        QCryptographicHash::hash(intendedCanonicalPath(folder).toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(32);
    return QStringLiteral("vantry-calendar-%1-%2")
        .arg(static_cast<qulonglong>(::getuid()))
        .arg(QString::fromLatin1(hash));
}

bool SingleInstance::claim() {
    const AbstractAddress address = abstractAddress(name);
    // Twenty rounds with 100 ms pauses give the other copy about two seconds, or longer when
    // connecting times out.
    for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
        switch (askRunningCopy(address)) {
        case Contact::Asked:
            return false;
        case Contact::Stranger:
            warn(QStringLiteral("another user's process holds this folder's running-copy "
                                "name; starting without the one-copy check."));
            return true;
        case Contact::NoOne:
            break;
        }
        // Non-blocking, so that the accept loop in acceptConnection() ends when no connection is
        // waiting.
        FileDescriptor socket(streamSocket(SOCK_NONBLOCK));
        if (socket.get() >= 0 &&
            ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address.address),
                   address.length) == 0 &&
            ::listen(socket.get(), kBacklog) == 0) {
            listen(socket.release());
            return true;
        }
        const int error = errno;
        // EADDRINUSE means that another process has bound the name but could not be reached,
        // perhaps because it is between bind() and listen(). Only this case is worth another
        // round.
        if (error != EADDRINUSE) {
            warn(QStringLiteral("cannot check for another running copy (%1); starting anyway.")
                     .arg(QString::fromLocal8Bit(std::strerror(error))));
            return true;
        }
        QThread::msleep(kRetryDelayMs);
    }
    warn(QStringLiteral("another running copy did not answer; starting anyway."));
    return true;
}

void SingleInstance::listen(int fd) {
    listener = fd;
    listenerNotifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    // Requests that arrive before the event loop runs wait in the socket's backlog.
    connect(listenerNotifier, &QSocketNotifier::activated, this, &SingleInstance::acceptConnection);
}

void SingleInstance::acceptConnection() {
    int fd = -1;
    while ((fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0) {
        auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connections.emplace(fd, notifier);
        connect(notifier, &QSocketNotifier::activated, this, [this, fd] { readRequest(fd); });
    }
}

void SingleInstance::readRequest(int fd) {
    // A request is one short line sent at once; whatever came is all that is looked at.
    char request[64];
    const ssize_t got = ::recv(fd, request, sizeof request, 0);
    // Nothing could be read this time, so the connection stays registered for the next activation.
    // End of stream and other errors go on to be closed below.
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    // Must be asked before the descriptor is closed below.
    const bool fromSameUser = peerUserId(fd) == static_cast<long>(::getuid());
    // The newline is left out of the comparison: "raise" alone is enough, and bytes after it are
    // ignored.
    const std::string_view word = kRaiseRequest.substr(0, kRaiseRequest.size() - 1);
    const bool raise =
        got >= static_cast<ssize_t>(word.size()) && std::string_view(request, word.size()) == word;
    const auto found = connections.find(fd);
    if (found != connections.end()) {
        // Called from this notifier's own signal: it goes once the signal has returned.
        found->second->setEnabled(false);
        found->second->deleteLater();
        connections.erase(found);
    }
    ::close(fd);
    // Emitted last, when the connection is already closed and out of the map, so slots that run at
    // once find the object in a settled state.
    if (fromSameUser && raise) {
        emit raiseRequested();
    }
}

void bringToFront(QWidget* mainWindow) {
    QWidget* front = QApplication::activeModalWidget();
    if (front == nullptr && mainWindow != nullptr && mainWindow->isVisible()) {
        front = mainWindow;
    }
    if (front == nullptr) {
        return;
    }
    if (front->isMinimized()) {
        // Clears only the minimized bit, so a window that was also maximized comes back maximized.
        front->setWindowState(front->windowState() & ~Qt::WindowMinimized);
    }
    front->raise();
    front->activateWindow();
}
