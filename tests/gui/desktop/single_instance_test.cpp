// One running copy per set of files: where copies meet and who may reach them, the files
// known by their folder's device and inode whatever the path, and what a later copy meets
// when the running one answers, comes up late, is stopped, or is flooded. Other processes
// are single_instance_probe, started as another user, in a mount namespace of its own or
// with another runtime folder.

#include "desktop/copy_request.h"
#include "desktop/request_listener.h"
#include "desktop/single_instance.h"
#include "store/file_lock.h"
#include "store/files_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <set>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Serves as both user and group id of the stranger. Giving a folder to it or starting a process as
// it needs root's rights.
constexpr int kNobody = 65534;

// Turns a Qt path into the bytes the file system uses, as the system calls and the tested
// functions take them.
std::string local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A raw Unix stream socket connected to path, non-blocking; -1 when it cannot connect.
int connectTo(const std::string& path) {
    // Zeroed first, so the copied path is followed by a null byte. The path must therefore be
    // shorter than sun_path.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    // Non-blocking, so a full queue of connections at the listener makes connect() fail at once
    // instead of holding up the test.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd >= 0 &&
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        // Covers a failed connect(). A failed socket() is returned below as the -1 it already is.
        return -1;
    }
    return fd;
}

// Gives a listening descriptor for a RequestListener, or -1. Binding creates the socket file, so
// nothing may stand at path yet, and the short queue of 4 lets a test fill it with few
// connections.
int listenAt(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What came back on a connection so far: the answer byte, '-' once the other end hung up
// without one, 0 while nothing came.
char answerOn(int fd) {
    // Takes one byte off the connection, so an answer is seen by a single call only and callers
    // have to keep it. The end of the stream is seen again on each later call.
    char answer = 0;
    const ssize_t got = ::recv(fd, &answer, 1, MSG_DONTWAIT);
    if (got == 1) {
        return answer;
    }
    // A result of 0 bytes is the other end's hang-up. An error, such as nothing to read yet, also
    // counts as nothing having come.
    return got == 0 ? '-' : 0;
}

// Runs the event loop (so that a listener of this process answers) until ready() holds or
// the limit passes.
template <typename Ready> bool spinUntil(Ready ready, std::chrono::milliseconds limit = 15s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock, so a result that comes during the last turn still
    // counts.
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        // At most about 10 ms of events and then a short sleep: the listener in this process keeps
        // answering without the loop taking a whole processor.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(5);
    }
    return true;
}

// What a later copy learned, carried out of its thread. The holder is the process that copy
// reports as having the files.
struct ClaimOutcome {
    SingleInstance::Claim claim = SingleInstance::Claim::First;
    pid_t holder = 0;
};

// A later copy's claim, in a thread of its own while this one's event loop runs.
std::future<ClaimOutcome> claimElsewhere(const std::string& folder,
                                         CopyRequest request = {kActivateCommand, {}}) {
    // The async policy forces a real thread, and folder and request are copied into it because the
    // caller may move on. The copy is made, used and destroyed there, so a claim it won would be
    // given up before the outcome is read.
    return std::async(std::launch::async, [folder, request] {
        SingleInstance copy(folder);
        const SingleInstance::Claim claim = copy.claim(request);
        return ClaimOutcome{claim, copy.runningCopy()};
    });
}

ClaimOutcome outcomeOf(std::future<ClaimOutcome>& claim) {
    // Calling get() straight away would block this thread, whose event loop has to answer the
    // later copy when the running one lives here. After the limit, get() still waits for the
    // thread to finish.
    spinUntil([&] { return claim.wait_for(0s) == std::future_status::ready; }, 30s);
    return claim.get();
}

// The probe, possibly behind a prefix (setpriv, unshare), read a line at a time while the
// event loop runs.
class Probe {
public:
    explicit Probe(
        const QStringList& arguments, const QStringList& prefix = {},
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        process.setProcessEnvironment(environment);
        // Keeps the probe's standard output apart for line(), while its errors appear among the
        // test's own.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList all = prefix;
        // The probe follows the prefix, so with asNobody() the program started is setpriv, which
        // gets the probe and its arguments as its last words.
        all << QStringLiteral(SINGLE_INSTANCE_PROBE) << arguments;
        // Taking the first word off leaves the rest in the list, which is then passed as the
        // arguments.
        process.start(all.takeFirst(), all);
    }
    // Ends a probe that still runs, as one that claimed the files serves until ended, and waits
    // for it so that its locks are gone before the next test.
    ~Probe() {
        if (process.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(process.processId()), SIGCONT);
            process.kill();
            process.waitForFinished(5000);
        }
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // The next line it prints; empty when it prints none in time.
    QString line(std::chrono::milliseconds limit = 15s) {
        // Also stops when the process has ended, so a probe that died gives an empty line quickly
        // instead of using up the limit. Output left from an ended process is still read.
        spinUntil([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; },
                  limit);
        return QString::fromUtf8(process.readLine()).trimmed();
    }
    // The id of the program that was started. Without a prefix that is the probe itself, so it can
    // be signalled and compared with the holder a later copy names.
    pid_t pid() const { return static_cast<pid_t>(process.processId()); }

    // Open to the tests, which kill the probe or check that it still runs.
    QProcess process;
};

// Clearing the extra groups matters as much as the ids: a group kept from the test's user could
// still open a way to its files.
QStringList asNobody() {
    return {QStringLiteral("setpriv"), QStringLiteral("--reuid=%1").arg(kNobody),
            QStringLiteral("--regid=%1").arg(kNobody), QStringLiteral("--clear-groups")};
}

} // namespace

// A running copy mostly lives in this thread and answers from its event loop, so later copies are
// put in another thread or in a Probe, and waiting is done by spinning the loop. A test that
// blocked instead would turn its own copy into one that does not answer. Each test, and each row
// of one, gets new folders and its own runtime folder from init().
class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void theNameComesFromTheFolderItself();
    void theNamesGoUpToTheRoot();
    void aPrivateFolderIsTheUsersAlone_data();
    void aPrivateFolderIsTheUsersAlone();
    void theRendezvousFallsBackToAFolderOfItsOwn_data();
    void theRendezvousFallsBackToAFolderOfItsOwn();

    void aLaterCopyHandsItsRequestOver_data();
    void aLaterCopyHandsItsRequestOver();
    void aCopyThatEndedLeavesNoClaim();
    void aCopyOnOtherFilesIsNotStopped();
    void aLinkToTheFolderMeetsTheSameCopy();
    void aBindMountOfTheFolderMeetsTheSameCopy();
    void aCopyWithAnotherRuntimeFolderIsKeptOut();
    void theLockHoldsWithoutTheSocket();
    void theStoresLockIsHeldWithTheFolder();
    void aCopyFromBeforeTheFolderExistedIsMet_data();
    void aCopyFromBeforeTheFolderExistedIsMet();

    void anotherUserCannotReachTheSocket();
    void anotherUsersConnectionIsClosedUnanswered();
    void anotherUsersListenerIsToldNothing();

    void aCopyWhoseSocketComesUpLateIsWaitedFor();
    void aStoppedCopyIsNamedAndNotWaitedFor();

    void malformedRequestsAreDropped_data();
    void malformedRequestsAreDropped();
    void idleConnectionsAreFewAndShort();
    void runningOutOfDescriptorsDropsTheWaitingConnection();

private:
    QString path(const QString& name) const { return temp->filePath(name); }
    // Ends with a slash, so tests can append the name of a folder inside it.
    std::string files() const { return local(path(QStringLiteral("files"))) + "/"; }
    // Where a copy on folder listens under the test's runtime folder. The name depends on which
    // part of the path exists, so the result changes once a missing folder or its parent has been
    // made.
    std::string socketOf(const std::string& folder) const {
        return local(path(QStringLiteral("runtime"))) + "/" +
               SingleInstance::rendezvousName(folder) + ".socket";
    }
    // A second private runtime folder of this user.
    QProcessEnvironment otherRuntime() const {
        // Only the runtime folder differs from the test's environment. A copy started with this
        // looks for sockets in runtime2 and finds none of the first copy's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime2")));
        return environment;
    }

    // Held by pointer so that init() can make a new folder for each run and cleanup() can remove
    // it with its contents.
    std::unique_ptr<QTemporaryDir> temp;
};

void SingleInstanceTest::init() {
    temp = std::make_unique<QTemporaryDir>();
    QVERIFY(temp->isValid());
    // Other users may pass through the test's folder to what lies inside; the runtime
    // folders stay private.
    QVERIFY(::chmod(local(temp->path()).c_str(), 0755) == 0);
    for (const char* name : {"files", "runtime", "runtime2", "tmp"}) {
        // Mode 0700 is what isPrivateFolder() asks for, so "runtime" is accepted as it stands.
        QVERIFY(::mkdir(local(path(QLatin1String(name))).c_str(), 0700) == 0);
    }
    // Keeps the sockets and locks of the tests away from the real runtime folder, where a copy in
    // use might be met.
    qputenv("XDG_RUNTIME_DIR", path(QStringLiteral("runtime")).toLocal8Bit());
    qputenv("TMPDIR", path(QStringLiteral("tmp")).toLocal8Bit());
}

void SingleInstanceTest::cleanup() {
    // Takes back the leave to create a folder that one of the tests gives, as it would last for
    // the whole process.
    allowCreatingFolder({});
    // Before the folder goes: the next QTemporaryDir is made under TMPDIR, which would otherwise
    // name a folder just removed. XDG_RUNTIME_DIR may stay, since init() sets it again.
    qunsetenv("TMPDIR");
    temp.reset();
}

void SingleInstanceTest::theNameComesFromTheFolderItself() {
    QVERIFY(QFile::link(path(QStringLiteral("files")), path(QStringLiteral("link"))));
    const std::string root = local(temp->path());
    const std::string name = SingleInstance::rendezvousName(files());
    QVERIFY(!name.empty());
    // Spellings with dots, a slash at the end or a symbolic link lead to one folder, so they must
    // give one name.
    for (const char* same : {"/files", "/files/.", "/files/../files/", "/link/", "/link"}) {
        QCOMPARE(SingleInstance::rendezvousName(root + same), name);
    }
    // The parent and a neighbour have inodes of their own and so names of their own.
    QVERIFY(SingleInstance::rendezvousName(root + "/") != name);
    QVERIFY(SingleInstance::rendezvousName(root + "/runtime/") != name);
    // A folder not made yet is named by its deepest existing parent and the rest, whatever
    // the path to that parent; two such folders differ.
    const std::string later = SingleInstance::rendezvousName(root + "/link/later/data/");
    // Both paths stop existing at files, one through the link, and both go on with later/data. The
    // same existing folder and the same rest give the same name.
    QCOMPARE(SingleInstance::rendezvousName(root + "/files/later/data"), later);
    QVERIFY(later != name);
    QVERIFY(SingleInstance::rendezvousName(root + "/files/later/other") != later);
}

// A copy started before its folder existed holds a name that no longer fits once the folder is
// made. rendezvousNames() lists the earlier names as well, and this test fixes their order.
void SingleInstanceTest::theNamesGoUpToTheRoot() {
    QVERIFY(QFile::link(path(QStringLiteral("files")), path(QStringLiteral("link"))));
    const std::string root = local(temp->path());
    const std::string folder = root + "/files/share/data/";
    // The names the folder has while it is missing, and then while only its parent is.
    const std::string none = SingleInstance::rendezvousName(folder);
    // Each mkdir moves the deepest existing folder one step down: first files with share/data left
    // over, then share with data, then the folder itself. That gives three different names.
    QVERIFY(QDir().mkdir(path(QStringLiteral("files/share"))));
    const std::string parentOnly = SingleInstance::rendezvousName(folder);
    QVERIFY(QDir().mkdir(path(QStringLiteral("files/share/data"))));
    const std::string own = SingleInstance::rendezvousName(folder);
    QVERIFY(none != parentOnly && parentOnly != own && none != own);
    // Whatever the path to it, the folder's names begin with its own, then those it had
    // before, and end with one from the root.
    struct stat top {};
    QVERIFY(::stat("/", &top) == 0);
    // Names start with the device and inode of the folder they are counted from, so this prefix
    // belongs to names counted from the root.
    const std::string fromRoot =
        "vantry-calendar-" + std::to_string(top.st_dev) + "-" + std::to_string(top.st_ino) + "-";
    for (const std::string& way :
         {folder, root + "/link/share/data", root + "/link/../files/share/data/."}) {
        const std::vector<std::string> names = SingleInstance::rendezvousNames(way);
        // The folder, share, files, the test's own folder and the root alone make five. Folders
        // between the last two add more.
        QVERIFY(names.size() >= 5);
        QCOMPARE(names[0], own);
        QCOMPARE(names[1], parentOnly);
        QCOMPARE(names[2], none);
        // Searching backwards from position 0 can only match at the start, so a result of 0 means
        // that the name begins with the prefix.
        QCOMPARE(names.back().rfind(fromRoot, 0), std::size_t{0});
        // A set drops repeated names, so equal sizes mean that no name occurs twice.
        QCOMPARE(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    }
    // Those of a missing folder start from its deepest existing parent; a ".." below a
    // missing folder leaves it.
    const std::vector<std::string> missing =
        SingleInstance::rendezvousNames(root + "/link/share/data/later/x/../");
    // The path comes down to data/later. It has one name for each existing folder from data up to
    // the root, the same folders that give the existing data its names, so the counts agree.
    QCOMPARE(missing.size(), SingleInstance::rendezvousNames(folder).size());
    QCOMPARE(missing[0], SingleInstance::rendezvousName(folder + "later"));
}

// A kind is a word for what to make and, except for "missing", its mode in octal. Only a real
// folder of this user with mode 0700 may pass: both wider and narrower modes fail.
void SingleInstanceTest::aPrivateFolderIsTheUsersAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("isPrivate");
    QTest::newRow("own, 0700") << "dir 0700" << true;
    QTest::newRow("own, group may read") << "dir 0750" << false;
    QTest::newRow("own, others may pass") << "dir 0701" << false;
    QTest::newRow("own, only readable") << "dir 0500" << false;
    QTest::newRow("another user's, 0700") << "nobody 0700" << false;
    QTest::newRow("a link to an own 0700 folder") << "link 0700" << false;
    QTest::newRow("a file, 0700") << "file 0700" << false;
    QTest::newRow("missing") << "missing" << false;
}

void SingleInstanceTest::aPrivateFolderIsTheUsersAlone() {
    QFETCH(QString, kind);
    QFETCH(bool, isPrivate);
    const std::string target = local(path(QStringLiteral("candidate")));
    const std::string real = local(path(QStringLiteral("real")));
    const QStringList parts = kind.split(u' ');
    // Read in base 8, so "0750" becomes the mode 0750. The row "missing" has a single part and
    // makes nothing.
    const mode_t mode = parts.size() > 1 ? static_cast<mode_t>(parts[1].toUInt(nullptr, 8)) : 0;
    if (parts[0] == QLatin1String("dir") || parts[0] == QLatin1String("nobody")) {
        QVERIFY(::mkdir(target.c_str(), 0700) == 0);
        // The mode given to mkdir() is reduced by the umask, so chmod() sets the one the row
        // means.
        QVERIFY(::chmod(target.c_str(), mode) == 0);
        if (parts[0] == QLatin1String("nobody")) {
            QVERIFY(::chown(target.c_str(), kNobody, kNobody) == 0);
        }
    } else if (parts[0] == QLatin1String("link")) {
        // What the link leads to would pass by itself, so the row fails if the check follows
        // links.
        QVERIFY(::mkdir(real.c_str(), mode) == 0);
        QVERIFY(::symlink(real.c_str(), target.c_str()) == 0);
    } else if (parts[0] == QLatin1String("file")) {
        // If open() fails it gives -1, close() then fails too, and the single check covers both
        // calls.
        QVERIFY(::close(::open(target.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, mode)) == 0);
    }
    QCOMPARE(SingleInstance::isPrivateFolder(target), isPrivate);
}

void SingleInstanceTest::theRendezvousFallsBackToAFolderOfItsOwn_data() {
    QTest::addColumn<QString>("runtime");  // what XDG_RUNTIME_DIR names
    QTest::addColumn<QString>("fallback"); // what stands at the fallback's place beforehand
    QTest::addColumn<QString>("expected"); // which folder is used: runtime, fallback, none
    QTest::newRow("the runtime folder") << "private"
                                        << "missing"
                                        << "runtime";
    QTest::newRow("no runtime folder named") << "unset"
                                             << "missing"
                                             << "fallback";
    QTest::newRow("a relative runtime folder") << "relative"
                                               << "missing"
                                               << "fallback";
    QTest::newRow("an open runtime folder") << "open"
                                            << "missing"
                                            << "fallback";
    QTest::newRow("a missing runtime folder") << "missing"
                                              << "missing"
                                              << "fallback";
    QTest::newRow("an earlier fallback") << "unset"
                                         << "private"
                                         << "fallback";
    QTest::newRow("a fallback of another user") << "unset"
                                                << "nobody"
                                                << "none";
    QTest::newRow("an open fallback") << "unset"
                                      << "open"
                                      << "none";
    QTest::newRow("a link as the fallback") << "unset"
                                            << "link"
                                            << "none";
}

// Prepares the runtime folder and the fallback's place as the row says, then asks once which
// folder is used. A fallback that is not this user's private folder must lead to none at all, not
// to a further place.
void SingleInstanceTest::theRendezvousFallsBackToAFolderOfItsOwn() {
    QFETCH(QString, runtime);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    const std::string open = local(path(QStringLiteral("open")));
    // Mode 0777 set by chmod() as well, because the umask would otherwise close the folder again
    // and the row would test a private one.
    QVERIFY(::mkdir(open.c_str(), 0777) == 0 && ::chmod(open.c_str(), 0777) == 0);
    // The row "private" matches no branch here and keeps the folder that init() named.
    if (runtime == QLatin1String("unset")) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else if (runtime == QLatin1String("relative")) {
        qputenv("XDG_RUNTIME_DIR", "runtime");
    } else if (runtime == QLatin1String("open")) {
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(open));
    } else if (runtime == QLatin1String("missing")) {
        qputenv("XDG_RUNTIME_DIR", path(QStringLiteral("gone")).toLocal8Bit());
    }
    // The fallback stands in TMPDIR and ends in the effective user id: for user 0 it is
    // vantry-calendar-0. Anyone could put something at such a predictable name first, hence the
    // rows with a stranger's folder and a link.
    const std::string place =
        local(path(QStringLiteral("tmp"))) + "/vantry-calendar-" + std::to_string(::geteuid());
    if (fallback == QLatin1String("private")) {
        QVERIFY(::mkdir(place.c_str(), 0700) == 0);
    } else if (fallback == QLatin1String("nobody")) {
        QVERIFY(::mkdir(place.c_str(), 0700) == 0 && ::chown(place.c_str(), kNobody, kNobody) == 0);
    } else if (fallback == QLatin1String("open")) {
        QVERIFY(::mkdir(place.c_str(), 0777) == 0 && ::chmod(place.c_str(), 0777) == 0);
    } else if (fallback == QLatin1String("link")) {
        // The link leads to a private folder of this user and is refused even so, since it is the
        // link that stands at the fallback's place.
        QVERIFY(::symlink(local(path(QStringLiteral("runtime2"))).c_str(), place.c_str()) == 0);
    }
    const std::string found = SingleInstance::rendezvousFolder();
    qputenv("XDG_RUNTIME_DIR", path(QStringLiteral("runtime")).toLocal8Bit());
    if (expected == QLatin1String("runtime")) {
        QCOMPARE(found, local(path(QStringLiteral("runtime"))));
    } else if (expected == QLatin1String("fallback")) {
        QCOMPARE(found, place);
        // In the rows where nothing stood there, the call has just made the folder, so this also
        // checks the mode it was made with.
        QVERIFY(SingleInstance::isPrivateFolder(place));
    } else {
        QCOMPARE(found, std::string());
    }
}

void SingleInstanceTest::aLaterCopyHandsItsRequestOver_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("known");
    QTest::newRow("activate") << "activate" << QStringList() << true;
    // A space, an empty argument and letters beyond Latin-1 must arrive as they were, so arguments
    // can be neither split at blanks nor dropped when empty.
    QTest::newRow("a command with arguments")
        << "import"
        << QStringList{QStringLiteral("/tmp/a b.ics"), QString(), QStringLiteral("Łódź 会議")}
        << true;
    QTest::newRow("a command the copy does not know")
        << "export" << QStringList{QStringLiteral("x")} << false;
}

void SingleInstanceTest::aLaterCopyHandsItsRequestOver() {
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    QFETCH(bool, known);
    SingleInstance first(files());
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    // The activate command is known without this. The command "export" is never accepted here, so
    // its row has to be refused.
    first.acceptCommand(QStringLiteral("import"));
    QSignalSpy requested(&first, &SingleInstance::requested);
    auto later = claimElsewhere(files(), {command, arguments});
    const ClaimOutcome outcome = outcomeOf(later);
    QCOMPARE(outcome.claim,
             known ? SingleInstance::Claim::HandedOver : SingleInstance::Claim::Refused);
    // The later copy is a thread of this process, so the holder it names is this process too.
    QCOMPARE(outcome.holder, ::getpid());
    if (known) {
        // The later copy may have its answer before the signal is recorded, so an arrival up to
        // two seconds later is accepted as well.
        QVERIFY(requested.count() == 1 || requested.wait(2000));
        QCOMPARE(requested.count(), 1);
        QCOMPARE(requested[0][0].toString(), command);
        QCOMPARE(requested[0][1].toStringList(), arguments);
    } else {
        // Something that must not happen can only be given time: a wrongly sent signal would
        // arrive in this pause.
        QTest::qWait(100);
        QCOMPARE(requested.count(), 0);
    }
}

void SingleInstanceTest::aCopyThatEndedLeavesNoClaim() {
    {
        SingleInstance first(files());
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
    }
    // A copy that ends in order removes its socket file when it is destroyed.
    QVERIFY(!QFile::exists(QString::fromStdString(socketOf(files()))));
    // A copy that was killed leaves its socket file behind: the next one takes its place.
    {
        Probe killed({QStringLiteral("claim"), QString::fromStdString(files())});
        QCOMPARE(killed.line(), QStringLiteral("claiming"));
        QCOMPARE(killed.line(), QStringLiteral("first"));
        // A kill leaves no time for clean-up. The system releases the locks of the dead process,
        // but the socket file stays.
        killed.process.kill();
        QVERIFY(killed.process.waitForFinished(5000));
    }
    QVERIFY(QFile::exists(QString::fromStdString(socketOf(files()))));
    SingleInstance next(files());
    // The left-over file must not pass for a running copy: it is the lock that decides, and nobody
    // holds it now.
    QCOMPARE(next.claim(), SingleInstance::Claim::First);
    QSignalSpy requested(&next, &SingleInstance::requested);
    auto later = claimElsewhere(files());
    // Shows that the new copy really listens at the old place, and did not merely win the lock
    // beside a dead socket.
    QCOMPARE(outcomeOf(later).claim, SingleInstance::Claim::HandedOver);
}

void SingleInstanceTest::aCopyOnOtherFilesIsNotStopped() {
    SingleInstance first(files());
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    // Here runtime2 simply serves as another existing folder. Both copies use the same runtime
    // folder and are kept apart by name alone.
    SingleInstance second(local(path(QStringLiteral("runtime2"))));
    QCOMPARE(second.claim(), SingleInstance::Claim::First);
    // A folder not made yet is other files too.
    SingleInstance third(files() + "later/");
    // The missing folder lies inside files, which is claimed already. Its name adds the missing
    // rest to that of files, so the two must not be taken for one.
    QCOMPARE(third.claim(), SingleInstance::Claim::First);
}

void SingleInstanceTest::aLinkToTheFolderMeetsTheSameCopy() {
    QVERIFY(QFile::link(path(QStringLiteral("files")), path(QStringLiteral("link"))));
    SingleInstance first(files());
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    QSignalSpy requested(&first, &SingleInstance::requested);
    // The later copy is a separate process and is given the path by the link, so the two share
    // nothing but the folder itself.
    Probe later({QStringLiteral("claim"), path(QStringLiteral("link/"))});
    QCOMPARE(later.line(), QStringLiteral("claiming"));
    QCOMPARE(later.line(), QStringLiteral("handed"));
    QVERIFY(requested.count() == 1 || requested.wait(2000));
}

void SingleInstanceTest::aBindMountOfTheFolderMeetsTheSameCopy() {
    const QString mountPoint = path(QStringLiteral("mounted"));
    QVERIFY(QDir().mkdir(mountPoint));
    QProcess check;
    // Tries the very mount the test needs in a namespace that ends with the command. Private
    // propagation keeps the mount from appearing outside it.
    check.start(QStringLiteral("unshare"),
                {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                 QStringLiteral("mount"), QStringLiteral("--bind"), path(QStringLiteral("files")),
                 mountPoint});
    // A system without the rights or the tools for this skips the test, so the result says nothing
    // about bind mounts there.
    if (!check.waitForFinished(10000) || check.exitStatus() != QProcess::NormalExit ||
        check.exitCode() != 0) {
        QSKIP("bind mounts cannot be made here (unshare -m, mount --bind)");
    }
    SingleInstance first(files());
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    QSignalSpy requested(&first, &SingleInstance::requested);
    // The mount lives only in the probe's own mount namespace, and goes with it.
    const QString script = QStringLiteral("mount --bind \"$1\" \"$2\" && exec \"$3\" claim \"$2\"");
    // The first words after the script are $0, "sh", then files as $1 and the mount point as $2.
    // The constructor adds the probe's path, which becomes $3. Its arguments are empty because the
    // script itself writes out the claim, and exec puts the probe in the shell's place.
    Probe later({},
                {QStringLiteral("unshare"), QStringLiteral("-m"), QStringLiteral("--propagation"),
                 QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                 QStringLiteral("sh"), path(QStringLiteral("files")), mountPoint});
    QCOMPARE(later.line(), QStringLiteral("claiming"));
    QCOMPARE(later.line(), QStringLiteral("handed"));
    QVERIFY(requested.count() == 1 || requested.wait(2000));
}

void SingleInstanceTest::aCopyWithAnotherRuntimeFolderIsKeptOut() {
    SingleInstance first(files());
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    // It cannot reach this copy, but the lock on the folder keeps it out, and names this
    // copy.
    Probe later({QStringLiteral("claim"), QString::fromStdString(files())}, {}, otherRuntime());
    QCOMPARE(later.line(), QStringLiteral("claiming"));
    // The answer is "silent" and not "first": the claim fails at the folder's lock, and the id of
    // the holder is found even though no socket could be reached.
    QCOMPARE(later.line(), QStringLiteral("silent %1").arg(::getpid()));
}

void SingleInstanceTest::theLockHoldsWithoutTheSocket() {
    SingleInstance first(files());
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    // Something cleared the runtime folder: no copy can be reached, none may start.
    QVERIFY(::unlink(socketOf(files()).c_str()) == 0);
    auto later = claimElsewhere(files());
    const ClaimOutcome outcome = outcomeOf(later);
    // With no socket to find, the later copy must report the holder instead of starting.
    QCOMPARE(outcome.claim, SingleInstance::Claim::NotAnswering);
    QCOMPARE(outcome.holder, ::getpid());
}

void SingleInstanceTest::theStoresLockIsHeldWithTheFolder() {
    {
        SingleInstance first(files());
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        // The folder's lock for the run is this copy's: the store's saves do not wait on it,
        // by any path to the folder.
        QVERIFY(QFile::link(path(QStringLiteral("files")), path(QStringLiteral("link"))));
        // A limit of 0 ms leaves no room for waiting. If the save had to compete with the running
        // copy's lock, it could not be held here.
        const DirectoryLock save(local(path(QStringLiteral("link"))), 0ms);
        QVERIFY(save.held());
        // Another folder is locked as before.
        const DirectoryLock other(local(path(QStringLiteral("runtime2"))), 0ms);
        QVERIFY(other.held());
        // The lock named other is still alive, so a second one on the same folder is refused, even
        // within one process.
        QVERIFY(!DirectoryLock(local(path(QStringLiteral("runtime2"))), 0ms).granted());
    }
    // Once the copy has gone, the store locks the folder itself again.
    const DirectoryLock save(files(), 0ms);
    QVERIFY(save.held());
    // With the copy gone the folder is like any other: the first lock gets it and a second one is
    // turned away.
    QVERIFY(!DirectoryLock(files(), 0ms).granted());
}

void SingleInstanceTest::aCopyFromBeforeTheFolderExistedIsMet_data() {
    // What appears while the first copy runs: its own save makes the folder (the copy knows
    // it first), something else makes it, or only its parent (a later start knows it first).
    QTest::addColumn<QString>("appears");
    QTest::newRow("the folder, by the copy's save") << "save";
    QTest::newRow("the folder, by another program") << "folder";
    QTest::newRow("its parent, by another program") << "parent";
}

void SingleInstanceTest::aCopyFromBeforeTheFolderExistedIsMet() {
    QFETCH(QString, appears);
    QVERIFY(QFile::link(path(QStringLiteral("files")), path(QStringLiteral("link"))));
    const std::string folder = files() + "share/vantry-calendar/";
    const QString byLink = path(QStringLiteral("link/share/vantry-calendar/"));
    const std::string settings = folder + "VCalend.INI";
    // Gives the store leave to make this folder, which the saves below need. cleanup() takes it
    // back.
    allowCreatingFolder(folder);
    SingleInstance first(folder);
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    // Claiming alone must not create the folder, or the rows below would not start from a missing
    // one.
    QVERIFY(!QFile::exists(QString::fromStdString(folder)));
    QSignalSpy requested(&first, &SingleInstance::requested);
    if (appears == QLatin1String("save")) {
        // Takes the path of a file and makes the folder it lies in, as a save would.
        ensureFolderOf(settings);
    } else if (appears == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
    } else {
        // Only share appears, so a later start counts its name from there, while the first copy
        // still has the name counted from files.
        QVERIFY(QDir().mkdir(QString::fromStdString(files() + "share")));
    }
    // A later start, by any path, meets the running copy.
    auto later = claimElsewhere(folder);
    const ClaimOutcome outcome = outcomeOf(later);
    QCOMPARE(outcome.claim, SingleInstance::Claim::HandedOver);
    QCOMPARE(outcome.holder, ::getpid());
    Probe byAnotherPath({QStringLiteral("claim"), byLink});
    QCOMPARE(byAnotherPath.line(), QStringLiteral("claiming"));
    QCOMPARE(byAnotherPath.line(), QStringLiteral("handed"));
    // One request came from the thread and one from the probe. Two in all show that both reached
    // this copy.
    QVERIFY(spinUntil([&] { return requested.count() == 2; }));

    // Once a save has found the folder, the copy holds it as a copy started on it would: a
    // copy with another runtime folder is kept out, the store's lock is the copy's, and a
    // start through a bind mount of the folder would meet it by the folder's own name.
    ensureFolderOf(settings);
    // In the row "parent" it is the save just above that makes the folder, so all three rows go on
    // from the same state.
    QVERIFY(QFileInfo(QString::fromStdString(folder)).isDir());
    Probe elsewhere({QStringLiteral("claim"), QString::fromStdString(folder)}, {}, otherRuntime());
    QCOMPARE(elsewhere.line(), QStringLiteral("claiming"));
    // Its runtime folder holds no socket of this copy, so only a lock on the folder itself, taken
    // since the folder appeared, can have stopped it.
    QCOMPARE(elsewhere.line(), QStringLiteral("silent %1").arg(::getpid()));
    QVERIFY(DirectoryLock(folder, 0ms).held());
    // Worked out only now: before the folder existed, the same call would have given the earlier
    // name.
    const std::string own = socketOf(folder);
    // Goes straight to the socket with the folder's own name, without trying the earlier ones as a
    // claim might. It runs in a thread because this one has to answer.
    auto sent = std::async(std::launch::async, [own] {
        return sendCopyRequest(own, {kActivateCommand, {}}, 5s);
    });
    QVERIFY(spinUntil([&] { return sent.wait_for(0s) == std::future_status::ready; }));
    QCOMPARE(sent.get().outcome, HandOver::Taken);
    auto last = claimElsewhere(folder);
    // The copy still answers an ordinary start after taking on the folder's name, so the change
    // lost nothing.
    QCOMPARE(outcomeOf(last).claim, SingleInstance::Claim::HandedOver);
}

void SingleInstanceTest::anotherUserCannotReachTheSocket() {
    SingleInstance first(files());
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    QSignalSpy requested(&first, &SingleInstance::requested);
    // The test's folder can be passed by anyone, but the runtime folder has mode 0700, so the
    // stranger is stopped on the way to the socket.
    Probe stranger({QStringLiteral("connect"), QString::fromStdString(socketOf(files()))},
                   asNobody());
    QCOMPARE(stranger.line(), QStringLiteral("no connection"));
    QCOMPARE(requested.count(), 0);
}

void SingleInstanceTest::anotherUsersConnectionIsClosedUnanswered() {
    // A socket anyone may reach, as if the runtime folder were open to all.
    const QString open = path(QStringLiteral("open"));
    QVERIFY(QDir().mkdir(open));
    QVERIFY(::chmod(local(open).c_str(), 0777) == 0);
    const std::string socket = local(open) + "/s";
    RequestListener listener(listenAt(socket));
    // Connecting to a Unix socket needs write permission on its file, so both the folder and the
    // socket are opened up. What remains is the listener's own check of who connects.
    QVERIFY(::chmod(socket.c_str(), 0777) == 0);
    QSignalSpy requested(&listener, &RequestListener::requested);
    Probe stranger({QStringLiteral("connect"), QString::fromStdString(socket)}, asNobody());
    // The connection was made and then closed without an answer byte, which a refused command
    // would have received.
    QCOMPARE(stranger.line(), QStringLiteral("hung up"));
    QCOMPARE(requested.count(), 0);
    // This user's request is still taken.
    const int fd = connectTo(socket);
    const QByteArray request = encodeCopyRequest({kActivateCommand, {}});
    QCOMPARE(::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL),
             static_cast<ssize_t>(request.size()));
    // The listener turned away one user, not the whole socket: the same place still serves its
    // owner.
    QVERIFY(spinUntil([&] { return answerOn(fd) == kRequestTaken; }));
    ::close(fd);
    QVERIFY(requested.count() == 1 || requested.wait(2000));
}

void SingleInstanceTest::anotherUsersListenerIsToldNothing() {
    const QString open = path(QStringLiteral("open"));
    QVERIFY(QDir().mkdir(open));
    QVERIFY(::chmod(local(open).c_str(), 0777) == 0);
    const std::string socket = local(open) + "/s";
    Probe stranger({QStringLiteral("serve"), QString::fromStdString(socket)}, asNobody());
    QCOMPARE(stranger.line(), QStringLiteral("ready"));
    // The probe's server calls whatever it gets taken. If the request were sent before looking at
    // who listens, the outcome would be Taken.
    const HandOverResult sent =
        sendCopyRequest(socket, {QStringLiteral("import"), {QStringLiteral("secret")}}, 2s);
    // A listener of another user counts as none, so the sender is never told that its request was
    // delivered.
    QCOMPARE(sent.outcome, HandOver::NoListener);
}

void SingleInstanceTest::aCopyWhoseSocketComesUpLateIsWaitedFor() {
    // The running copy has taken its lock and is about to listen when the later one starts.
    const std::string runtime = local(path(QStringLiteral("runtime")));
    const std::string name = SingleInstance::rendezvousName(files());
    // Plays the first half of a start by hand: the lock file has the rendezvous name with .lock,
    // beside the place of the socket.
    const int lock =
        ::open((runtime + "/" + name + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // The lock belongs to this open file, so it lasts until the descriptor is closed at the end
    // and keeps the probe from becoming the first copy.
    QVERIFY(lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0);
    Probe later({QStringLiteral("claim"), QString::fromStdString(files())});
    QCOMPARE(later.line(), QStringLiteral("claiming"));
    // Time for the probe to find the lock taken and the socket missing, so that it is already
    // waiting when the listener appears.
    QTest::qWait(400);
    RequestListener listener(listenAt(socketOf(files())));
    QSignalSpy requested(&listener, &RequestListener::requested);
    // Reading the line spins the event loop, and that is what lets the listener here answer the
    // probe.
    QCOMPARE(later.line(), QStringLiteral("handed"));
    QVERIFY(requested.count() == 1 || requested.wait(2000));
    ::close(lock);
}

void SingleInstanceTest::aStoppedCopyIsNamedAndNotWaitedFor() {
    Probe first({QStringLiteral("claim"), QString::fromStdString(files())});
    QCOMPARE(first.line(), QStringLiteral("claiming"));
    QCOMPARE(first.line(), QStringLiteral("first"));
    const pid_t stopped = first.pid();
    // A stopped process keeps its locks and its socket, and the system goes on queueing
    // connections for it, but nothing will answer them.
    QVERIFY(::kill(stopped, SIGSTOP) == 0);
    // More later copies than its queue of connections holds, together and then again: each
    // is told which copy holds the files, none starts.
    for (int round = 0; round < 2; ++round) {
        // Seven at a time, twice, make 14 later copies. The second round meets whatever the first
        // left in the queue.
        std::vector<std::future<ClaimOutcome>> later;
        for (int i = 0; i < 7; ++i) {
            later.push_back(claimElsewhere(files()));
        }
        for (auto& claim : later) {
            const ClaimOutcome outcome = outcomeOf(claim);
            // Checked before the outcome: if the stopped copy had died, its lock would be free and
            // a later copy could rightly claim the files, which would look like a fault in the
            // claim.
            QVERIFY2(first.process.state() == QProcess::Running,
                     qPrintable(QStringLiteral("the stopped copy ended (exit status %1, %2)")
                                    .arg(first.process.exitCode())
                                    .arg(first.process.exitStatus() == QProcess::CrashExit
                                             ? QStringLiteral("killed")
                                             : QStringLiteral("exited"))));
            // Whether a copy got into the queue or found it full, the outcome has to be the same.
            QCOMPARE(outcome.claim, SingleInstance::Claim::NotAnswering);
            QCOMPARE(outcome.holder, stopped);
        }
    }
    // Going on, it answers the next copy.
    QVERIFY(::kill(stopped, SIGCONT) == 0);
    // The requests queued while it was stopped must not keep it from serving a new one.
    auto next = claimElsewhere(files());
    QCOMPARE(outcomeOf(next).claim, SingleInstance::Claim::HandedOver);
}

void SingleInstanceTest::malformedRequestsAreDropped_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<char>("answer"); // '-': hung up without one
    // A request that is known to be good. One row sends it whole and another without its last
    // byte, so the two differ in nothing else.
    const QByteArray activate = encodeCopyRequest({kActivateCommand, {}});
    QTest::newRow("a request") << activate << kRequestTaken;
    // Well formed but unknown, so it gets an answer. The malformed rows get none, only the
    // hang-up.
    QTest::newRow("an unknown command")
        << encodeCopyRequest({QStringLiteral("raise"), {}}) << kRequestRefused;
    QTest::newRow("the old raise line") << QByteArray("raise\n") << '-';
    QTest::newRow("bytes of another kind") << QByteArray(300, '\xff') << '-';
    // The length is given because the bytes contain nulls: without it QByteArray would stop at the
    // first one and the row would test a shorter request.
    QTest::newRow("no strings") << QByteArray("VCR1\0\0\0\0", 8) << '-';
    QTest::newRow("more strings than allowed") << QByteArray("VCR1\x01\x04\0\0", 8) << '-';
    QTest::newRow("a string longer than a request")
        << QByteArray("VCR1\x01\0\0\0\xff\xff\xff\x7f", 12) << '-';
    QTest::newRow("invalid UTF-8") << QByteArray("VCR1\x01\0\0\0\x02\0\0\0\xc3\x28", 14) << '-';
    QTest::newRow("an empty command") << QByteArray("VCR1\x01\0\0\0\0\0\0\0", 12) << '-';
    QTest::newRow("cut short, then hung up") << activate.left(activate.size() - 1) << '-';
    // Sends nothing at all: hanging up must be enough for the listener to let the connection go.
    QTest::newRow("nothing") << QByteArray() << '-';
}

void SingleInstanceTest::malformedRequestsAreDropped() {
    QFETCH(QByteArray, bytes);
    QFETCH(char, answer);
    const std::string socket = local(path(QStringLiteral("runtime/s")));
    RequestListener listener(listenAt(socket));
    QSignalSpy requested(&listener, &RequestListener::requested);
    const int fd = connectTo(socket);
    QVERIFY(fd >= 0);
    if (!bytes.isEmpty()) {
        QCOMPARE(::send(fd, bytes.constData(), static_cast<size_t>(bytes.size()), MSG_NOSIGNAL),
                 static_cast<ssize_t>(bytes.size()));
    }
    // Ends the sending side only, so the listener learns that no more will come while its hang-up
    // can still be read here. Without it, the request cut short would have to wait for the
    // listener's time limit.
    if (answer == '-') {
        ::shutdown(fd, SHUT_WR);
    }
    char got = 0;
    // The value is kept while spinning, because answerOn() takes the byte off the connection and a
    // second call would not give it again.
    QVERIFY(spinUntil([&] { return (got = answerOn(fd)) != 0; }));
    QCOMPARE(got, answer);
    ::close(fd);
    // Leaves time for a signal that should not come, and for the listener to finish with the
    // connection it answered.
    QTest::qWait(50);
    QCOMPARE(requested.count(), answer == kRequestTaken ? 1 : 0);
    // Whatever was sent, nothing may remain open afterwards, or broken requests would use up the
    // few places there are.
    QCOMPARE(listener.openConnections(), std::size_t{0});
}

void SingleInstanceTest::idleConnectionsAreFewAndShort() {
    const std::string socket = local(path(QStringLiteral("runtime/s")));
    RequestListener listener(listenAt(socket));
    QSignalSpy requested(&listener, &RequestListener::requested);
    std::vector<int> idle;
    // The event loop does not run here, so nothing is accepted and the connections gather in the
    // listener's queue. Those that no longer fit fail at once, being non-blocking, and are left
    // out.
    for (int i = 0; i < 12; ++i) {
        const int fd = connectTo(socket);
        if (fd >= 0) {
            idle.push_back(fd);
        }
    }
    // At least five are needed, one more than the four the listener may keep open, or the limit
    // below would hold without being tested.
    QVERIFY(idle.size() >= 5);
    std::size_t most = 0;
    bool allDropped = spinUntil([&] {
        // Sampled on each turn, since the number rises and falls as idle connections are dropped
        // and waiting ones move up.
        most = std::max(most, listener.openConnections());
        for (int fd : idle) {
            // A connection already hung up gives '-' again on each turn, so the loop may start
            // from the beginning each time.
            if (answerOn(fd) != '-') {
                return false;
            }
        }
        return true;
    });
    QVERIFY(allDropped);
    // At least 1 shows that the sampling saw connections open at all, and at most 4 is the limit
    // itself.
    QVERIFY(most >= 1 && most <= 4);
    const int fd = connectTo(socket);
    const QByteArray request = encodeCopyRequest({kActivateCommand, {}});
    ::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL);
    // Silent connections only delay others: once they are dropped, a proper request is served as
    // usual.
    QVERIFY(spinUntil([&] { return answerOn(fd) == kRequestTaken; }));
    for (int each : idle) {
        ::close(each);
    }
    ::close(fd);
}

void SingleInstanceTest::runningOutOfDescriptorsDropsTheWaitingConnection() {
    const std::string socket = local(path(QStringLiteral("runtime/s")));
    RequestListener listener(listenAt(socket));
    std::vector<int> waiting;
    for (int i = 0; i < 3; ++i) {
        // Made while descriptors are still to be had. They wait in the queue, as the loop that
        // would accept them has not run yet.
        waiting.push_back(connectTo(socket));
        QVERIFY(waiting.back() >= 0);
    }
    rlimit saved{};
    QVERIFY(::getrlimit(RLIMIT_NOFILE, &saved) == 0);
    rlimit lowered = saved;
    // Only the soft limit changes, so the old value can be set again later. A low one keeps the
    // number of files to open below small.
    lowered.rlim_cur = 512;
    QVERIFY(::setrlimit(RLIMIT_NOFILE, &lowered) == 0);
    std::vector<int> filler;
    // Opens files until the system gives no more, so the listener cannot get a descriptor for
    // accepting in the normal way.
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
        filler.push_back(fd);
    }
    // With no descriptor left, each waiting connection is taken on the spare one and hung up.
    const bool dropped = spinUntil(
        [&] {
            for (int fd : waiting) {
                if (answerOn(fd) != '-') {
                    return false;
                }
            }
            return true;
        },
        5s);
    // Freed, and the limit restored, before the result is checked: a failed check leaves the
    // function and would otherwise leave the later tests without descriptors.
    for (int fd : filler) {
        ::close(fd);
    }
    QVERIFY(::setrlimit(RLIMIT_NOFILE, &saved) == 0);
    QVERIFY(dropped);
    QCOMPARE(listener.openConnections(), std::size_t{0});
    // With descriptors again, requests are taken.
    const int fd = connectTo(socket);
    const QByteArray request = encodeCopyRequest({kActivateCommand, {}});
    ::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL);
    // Shows that the listener has its spare descriptor's work behind it and accepts normally
    // again, and did not stop watching the socket when accepting failed.
    QVERIFY(spinUntil([&] { return answerOn(fd) == kRequestTaken; }));
    ::close(fd);
    for (int each : waiting) {
        ::close(each);
    }
}

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
