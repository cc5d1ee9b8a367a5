#pragma once
// The running copy's side of the hand-off (see copy_request.h): it takes connections on a
// listening Unix socket and reports each well-formed request once it has answered it.
//
// Whatever the peer does, the listener stays cheap: a connection from another user is
// closed at once, unanswered; at most kMaxConnections are open at a time (the listener
// stops accepting until one ends); each has kConnectionDeadline to send its whole request;
// requests are bounded in size. When the process runs out of descriptors, one kept spare
// lets it take and drop the waiting connection instead of being woken for it again and
// again, and when even that fails it stops listening for a while: it never spins.

#include "desktop/copy_request.h"

#include <QObject>
#include <QSet>

#include <chrono>
#include <map>

class QSocketNotifier;
class QTimer;

class RequestListener : public QObject {
    Q_OBJECT

public:
    static constexpr std::size_t kMaxConnections = 4;
    static constexpr std::chrono::milliseconds kConnectionDeadline{1000};

    // Takes over fd, a listening Unix stream socket, and closes it when destroyed.
    explicit RequestListener(int fd, QObject* parent = nullptr);
    ~RequestListener() override;
    RequestListener(const RequestListener&) = delete;
    RequestListener& operator=(const RequestListener&) = delete;

    // The command words answered as taken; any other is answered as refused and not
    // reported. "activate" is known from the start.
    void acceptCommand(const QString& command) { commands.insert(command); }

    std::size_t openConnections() const { return connections.size(); }

signals:
    // A request this copy took, reported after its sender has had the answer (so a slot
    // may open a modal window without keeping the other copy waiting).
    void requested(const QString& command, const QStringList& arguments);

private:
    struct Connection {
        QSocketNotifier* notifier = nullptr;
        QTimer* deadline = nullptr;
        QByteArray received;
    };

    void acceptConnections();
    void dropWaitingConnection();
    void pauseListening();
    void readFrom(int fd);
    void finish(int fd);

    int listener;
    int spare = -1;
    QSocketNotifier* listenerNotifier = nullptr;
    QTimer* resume = nullptr;
    QSet<QString> commands{kActivateCommand};
    std::map<int, Connection> connections;
};
