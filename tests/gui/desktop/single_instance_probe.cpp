// A second process for the running-copy tests, started by them as another user, in a
// mount namespace of its own or with another runtime folder:
//   claim FOLDER [COMMAND ARGUMENT...]  claims the files as a start would and prints the
//                                       outcome: "first", "handed", "refused" or
//                                       "silent PID"; after "first" it serves requests,
//                                       printing each, until it is ended
//   connect SOCKET                      connects as a later copy would and prints
//                                       "no connection", "hung up" or "answer C"
//   serve SOCKET                        listens there, prints "ready", and answers the first
//                                       connection as taken, whatever it sends
// Before a claim it prints "claiming", so a test knows the moment has come.

#include "desktop/copy_request.h"
#include "desktop/single_instance.h"

#include <QCoreApplication>
#include <QTextStream>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

void say(const QString& line) {
    QTextStream(stdout) << line << Qt::endl;
}

bool addressOf(const char* path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof address.sun_path) {
        return false;
    }
    std::strcpy(address.sun_path, path);
    return true;
}

int connectAndAsk(const char* path) {
    sockaddr_un address{};
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!addressOf(path, address) ||
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        say(QStringLiteral("no connection"));
        return 0;
    }
    const QByteArray request = encodeCopyRequest({kActivateCommand, {}});
    ::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL);
    pollfd entry{fd, POLLIN, 0};
    char answer = 0;
    if (::poll(&entry, 1, 5000) == 1 && ::recv(fd, &answer, 1, 0) == 1) {
        say(QStringLiteral("answer %1").arg(QLatin1Char(answer)));
    } else {
        say(QStringLiteral("hung up"));
    }
    return 0;
}

int serve(const char* path) {
    sockaddr_un address{};
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (!addressOf(path, address) ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0) {
        say(QStringLiteral("cannot listen"));
        return 1;
    }
    say(QStringLiteral("ready"));
    const int connection = ::accept(fd, nullptr, nullptr);
    char bytes[256];
    [[maybe_unused]] const ssize_t got = ::recv(connection, bytes, sizeof bytes, 0);
    ::send(connection, &kRequestTaken, 1, MSG_NOSIGNAL);
    ::close(connection);
    ::unlink(path);
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 3 && arguments[1] == QLatin1String("connect")) {
        return connectAndAsk(argv[2]);
    }
    if (arguments.size() == 3 && arguments[1] == QLatin1String("serve")) {
        return serve(argv[2]);
    }
    if (arguments.size() < 3 || arguments[1] != QLatin1String("claim")) {
        std::fputs("usage: single_instance_probe claim FOLDER [COMMAND ARGUMENT...] | connect "
                   "SOCKET | serve SOCKET\n",
                   stderr);
        return 2;
    }
    CopyRequest request{kActivateCommand, {}};
    if (arguments.size() > 3) {
        request = {arguments[3], arguments.mid(4)};
    }
    SingleInstance copy(argv[2]);
    say(QStringLiteral("claiming"));
    switch (copy.claim(request)) {
    case SingleInstance::Claim::First:
        break;
    case SingleInstance::Claim::HandedOver:
        say(QStringLiteral("handed"));
        return 0;
    case SingleInstance::Claim::Refused:
        say(QStringLiteral("refused"));
        return 0;
    case SingleInstance::Claim::NotAnswering:
        say(QStringLiteral("silent %1").arg(static_cast<qlonglong>(copy.runningCopy())));
        return 0;
    }
    say(QStringLiteral("first"));
    QObject::connect(&copy, &SingleInstance::requested,
                     [](const QString& command, const QStringList& words) {
                         say(QStringLiteral("requested %1 %2").arg(command, words.join(u'|')));
                     });
    return application.exec();
}
