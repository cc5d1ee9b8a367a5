// One running copy per folder: the socket name a folder gets, and what a second copy
// meets while the first runs and after it has gone.

#include "platform/single_instance.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace {
// Connects to a name in the abstract namespace as another copy would, sends the bytes and
// hangs up. False when no one listens.
bool sendToName(const QString& name, const QByteArray& bytes) {
    // Zeroing the address leaves the first byte of sun_path at 0, which marks an abstract name on
    // Linux. The name itself is therefore copied in from the second byte on.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = name.toUtf8();
    std::memcpy(address.sun_path + 1, path.constData(), static_cast<size_t>(path.size()));
    // An abstract name ends where the length says, not at a zero byte. With the full structure
    // size the trailing zeros would belong to the name and no listener would match.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                               static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected =
        fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    // With no bytes it connects and hangs up at once, which is the "nothing sent" case.
    // MSG_NOSIGNAL makes a send to a closed peer return an error instead of raising SIGPIPE.
    if (connected && !bytes.isEmpty()) {
        ::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return connected;
}
} // namespace

// Two SingleInstance objects in one process stand for two running copies. Each test makes its own
// temporary folders, and since the socket name comes from the folder, tests do not meet each
// other's claims.
class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void theNameComesFromTheFolderItself();
    void aSecondCopyAsksTheFirstToComeForward();
    void aCopyOnOtherFilesIsNotStopped();
    void aCopyThatEndedLeavesNoClaim();
    void onlyARaiseRequestBringsTheCopyForward_data();
    void onlyARaiseRequestBringsTheCopyForward();

private:
    // `rest` is appended unchanged, because the slashes and dots in it are part of what the tests
    // vary.
    static std::string path(const QTemporaryDir& dir, const char* rest = "") {
        return QFile::encodeName(dir.path()).toStdString() + rest;
    }
};

void SingleInstanceTest::theNameComesFromTheFolderItself() {
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir(QStringLiteral("files")));
    QVERIFY(
        QFile::link(root.filePath(QStringLiteral("files")), root.filePath(QStringLiteral("link"))));
    const QString name = SingleInstance::socketName(path(root, "/files/"));
    // The user id stands between hyphens, for example "-1000-", so two users get different names.
    QVERIFY(name.contains(QStringLiteral("-%1-").arg(::getuid())));
    // Spellings of one folder, a link to it included, share the name.
    for (const char* same : {"/files", "/files/.", "/files/../files/", "/link/"}) {
        QCOMPARE(SingleInstance::socketName(path(root, same)), name);
    }
    QVERIFY(SingleInstance::socketName(path(root, "/")) != name);
    // A folder that is not made yet has the name it will have once it exists.
    const QString future = SingleInstance::socketName(path(root, "/link/later/data/"));
    // The name was taken through the link while later/data did not exist. The folder is now made
    // and named through the real path, so the names agree only if the existing part was resolved
    // without the missing tail.
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("files/later/data")));
    QCOMPARE(SingleInstance::socketName(path(root, "/files/later/data/")), future);
}

void SingleInstanceTest::aSecondCopyAsksTheFirstToComeForward() {
    QTemporaryDir folder;
    SingleInstance first(path(folder, "/"));
    QVERIFY(first.claim());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    SingleInstance second(path(folder, "/"));
    // The failed claim is also what sends the request; nothing else here asks the first copy to
    // come forward. wait() then runs the event loop in which the first copy receives it.
    QVERIFY(!second.claim());
    QVERIFY(raised.wait(2000));
    QCOMPARE(raised.count(), 1);
}

void SingleInstanceTest::aCopyOnOtherFilesIsNotStopped() {
    QTemporaryDir one;
    QTemporaryDir other;
    SingleInstance first(path(one, "/"));
    QVERIFY(first.claim());
    SingleInstance second(path(other, "/"));
    QVERIFY(second.claim());
}

void SingleInstanceTest::aCopyThatEndedLeavesNoClaim() {
    QTemporaryDir folder;
    {
        // The inner scope destroys the first copy, which stands for its end. The next claim on the
        // same folder must succeed at once, with no cleaning up in between.
        SingleInstance first(path(folder, "/"));
        QVERIFY(first.claim());
    }
    SingleInstance next(path(folder, "/"));
    QVERIFY(next.claim());
}

void SingleInstanceTest::onlyARaiseRequestBringsTheCopyForward_data() {
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("raises");
    QTest::newRow("raise") << QByteArray("raise\n") << 1;
    // Hanging up ends a request as well as a line end does, but the word must be complete: "rai"
    // raises nothing.
    QTest::newRow("raise without its line end") << QByteArray("raise") << 1;
    QTest::newRow("another word") << QByteArray("hello\n") << 0;
    QTest::newRow("part of the word") << QByteArray("rai") << 0;
    QTest::newRow("nothing sent") << QByteArray() << 0;
}

void SingleInstanceTest::onlyARaiseRequestBringsTheCopyForward() {
    QFETCH(QByteArray, request);
    QFETCH(int, raises);
    QTemporaryDir folder;
    SingleInstance first(path(folder, "/"));
    QVERIFY(first.claim());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    // The kernel accepts the connection and the bytes before the first copy has read any, so this
    // call can finish in the same thread without the event loop.
    QVERIFY(sendToName(SingleInstance::socketName(path(folder, "/")), request));
    if (raises > 0) {
        QVERIFY(raised.wait(2000));
    } else {
        // A signal that must not come cannot be waited for, so the loop runs for a fixed 200 ms to
        // give a wrong one time to appear.
        QTest::qWait(200);
    }
    QCOMPARE(raised.count(), raises);
    // Whatever came, the copy still answers the next one.
    SingleInstance second(path(folder, "/"));
    QVERIFY(!second.claim());
    // The second copy adds one request to those counted so far, so after "raise" the total is 2.
    // It may have been handled already, and wait() sees only signals that arrive while it runs,
    // hence both conditions.
    QVERIFY(raised.count() == raises + 1 || raised.wait(2000));
}

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
