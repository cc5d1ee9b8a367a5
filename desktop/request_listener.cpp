/*
 * Serves a listening Unix socket from the Qt event loop without blocking it. A connection passes
 * from acceptConnections(), which gives it a notifier and a deadline, through readFrom(), which
 * gathers bytes until they parse, to finish(), which closes it. The map of connections, keyed by
 * descriptor, is shared by these steps, and its size decides whether the listener's notifier is
 * on. After a shortage or an error the resume timer turns listening on again instead.
 */
#include "desktop/request_listener.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr int kResumeAfterMs = 1000;
constexpr std::size_t kReadChunk = 16 * 1024;

int openSpare() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// The kernel records these credentials when the peer connects, so they do not depend on anything
// the peer sends.
bool fromThisUser(int fd) {
    struct ucred peer {};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 &&
           peer.uid == ::geteuid();
}

} // namespace

RequestListener::RequestListener(int fd, QObject* parent)
    : QObject(parent), listener(fd), spare(openSpare()) {
    ::fcntl(listener, F_SETFL, ::fcntl(listener, F_GETFL) | O_NONBLOCK);
    listenerNotifier = new QSocketNotifier(listener, QSocketNotifier::Read, this);
    connect(listenerNotifier, &QSocketNotifier::activated, this,
            &RequestListener::acceptConnections);
    resume = new QTimer(this);
    resume->setSingleShot(true);
    resume->setInterval(kResumeAfterMs);
    // A shortage may have cost the spare descriptor, so it is opened again before listening
    // resumes.
    connect(resume, &QTimer::timeout, this, [this] {
        if (spare < 0) {
            spare = openSpare();
        }
        listenerNotifier->setEnabled(connections.size() < kMaxConnections);
    });
}

RequestListener::~RequestListener() {
    // A notifier has to go before the descriptor it watches is closed. The deadline timers are
    // children of this object and are deleted with it.
    for (const auto& [fd, connection] : connections) {
        delete connection.notifier;
        ::close(fd);
    }
    delete listenerNotifier;
    ::close(listener);
    if (spare >= 0) {
        ::close(spare);
    }
}

void RequestListener::acceptConnections() {
    while (connections.size() < kMaxConnections) {
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            // On these errors the connection stays queued and would wake the notifier again at
            // once. EAGAIN just means that the queue is empty.
            if (errno == EMFILE || errno == ENFILE) {
                dropWaitingConnection();
            } else if (errno != EAGAIN) {
                pauseListening();
            }
            return;
        }
        if (!fromThisUser(fd)) {
            ::close(fd);
            continue;
        }
        Connection& connection = connections[fd];
        connection.notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        // The lambdas hold the descriptor's number. finish() switches the notifier and the timer
        // off before it closes the descriptor, so they cannot act on a later connection that gets
        // the same number.
        connect(connection.notifier, &QSocketNotifier::activated, this,
                [this, fd] { readFrom(fd); });
        connection.deadline = new QTimer(this);
        connection.deadline->setSingleShot(true);
        connect(connection.deadline, &QTimer::timeout, this, [this, fd] { finish(fd); });
        connection.deadline->start(kConnectionDeadline);
    }
    // Full: the rest wait in the socket's queue until a connection ends.
    listenerNotifier->setEnabled(false);
}

// Closing the spare makes room for the one descriptor accept4() needs. Something else may take
// that room before the spare is reopened; it then stays -1 and listening pauses.
void RequestListener::dropWaitingConnection() {
    if (spare >= 0) {
        ::close(spare);
        spare = -1;
        const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
        }
        spare = openSpare();
    }
    if (spare < 0) {
        pauseListening();
    }
}

void RequestListener::pauseListening() {
    listenerNotifier->setEnabled(false);
    resume->start();
}

void RequestListener::readFrom(int fd) {
    const auto found = connections.find(fd);
    if (found == connections.end()) {
        return;
    }
    Connection& connection = found->second;
    char chunk[kReadChunk];
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
        return;
    }
    // Zero means that the peer closed its side before the request was whole; it gets no answer.
    if (got <= 0) {
        finish(fd);
        return;
    }
    connection.received.append(chunk, got);
    CopyRequest request;
    const RequestParse parse = parseCopyRequest(connection.received, request);
    // Incomplete input within the limit waits for more. Input over the limit, or malformed, goes
    // on to finish() unanswered. The size is tested after appending, so the buffer can exceed the
    // limit by up to one chunk, 16384 bytes.
    if (parse == RequestParse::Incomplete &&
        static_cast<std::size_t>(connection.received.size()) <= kMaxRequestBytes) {
        return;
    }
    const bool taken = parse == RequestParse::Complete && commands.contains(request.command);
    if (parse == RequestParse::Complete) {
        const char answer = taken ? kRequestTaken : kRequestRefused;
        // MSG_NOSIGNAL prevents a SIGPIPE when the peer has gone. A failed send is ignored, and
        // the request still counts as taken.
        [[maybe_unused]] const ssize_t sent = ::send(fd, &answer, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    finish(fd);
    if (taken) {
        // Queued: a slot that opens a modal window then runs outside this notifier's signal.
        QMetaObject::invokeMethod(
            this, [this, request] { emit requested(request.command, request.arguments); },
            Qt::QueuedConnection);
    }
}

void RequestListener::finish(int fd) {
    const auto found = connections.find(fd);
    if (found == connections.end()) {
        return;
    }
    // Possibly called from the notifier's or the timer's own signal: they go once it has
    // returned.
    found->second.notifier->setEnabled(false);
    found->second.notifier->deleteLater();
    found->second.deadline->stop();
    found->second.deadline->deleteLater();
    connections.erase(found);
    ::close(fd);
    // During a pause the timer decides when to listen again; enabling the notifier here would cut
    // the pause short.
    if (!resume->isActive()) {
        listenerNotifier->setEnabled(true);
    }
}
