/*
 * Lets one copy per user work on a files folder and passes the requests of later copies to it.
 * claim() derives names for the folder from device and inode numbers and locks a file so named in
 * a private runtime folder. If another copy holds that lock, the request is handed over; otherwise
 * this copy locks the files folder too and opens a RequestListener under its name. The lock comes
 * before the socket, so whoever holds the lock owns the socket. For a folder that did not exist at
 * the start, takeFolder() later adds the name it has once present.
 */
#include "desktop/single_instance.h"

#include "desktop/request_listener.h"
#include "store/file_descriptor.h"
#include "store/file_lock.h"
#include "store/files_folder.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

constexpr int kBacklog = 4;
// Bounds the time spent on a very long lock table; a holder listed beyond this point is not found.
constexpr std::size_t kMaxLocksRead = 4 * 1024 * 1024;
const std::string kLockExtension = ".lock";
const std::string kSocketExtension = ".socket";

void warn(const std::string& text) {
    std::fprintf(stderr, "Vantry Calendar: %s\n", text.c_str());
    std::fflush(stderr);
}

std::string errorText(int error) {
    return std::strerror(error);
}

// The folder's path split into the deepest part that exists and the components below it.
struct ExistingPart {
    std::string path;
    std::vector<std::string> missing;
};

// Empty and "." components are dropped, then components are cut from the end until stat()
// succeeds. If only /home/a exists, "/home/a/x/y" gives the path "/home/a" and the missing parts x
// and y. A relative folder of which nothing exists gives ".".
ExistingPart existingPart(const std::string& folder) {
    std::vector<std::string> components;
    std::stringstream stream(folder);
    std::string component;
    while (std::getline(stream, component, '/')) {
        if (component.empty() || component == ".") {
            continue;
        }
        components.push_back(component);
    }
    const bool absolute = !folder.empty() && folder.front() == '/';
    auto joined = [&](std::size_t count) {
        std::string path = absolute ? "/" : "";
        for (std::size_t i = 0; i < count; ++i) {
            path += components[i] + (i + 1 < count ? "/" : "");
        }
        return path.empty() ? std::string(".") : path;
    };
    ExistingPart part;
    std::size_t count = components.size();
    struct stat status {};
    while (count > 0 && ::stat(joined(count).c_str(), &status) != 0) {
        --count;
    }
    part.path = joined(count);
    // A ".." below a missing folder undoes it, as it will once the folder exists.
    for (std::size_t i = count; i < components.size(); ++i) {
        if (components[i] != "..") {
            part.missing.push_back(components[i]);
        } else if (!part.missing.empty()) {
            // For x, "..", y below the existing part, x is added and removed again, which leaves y
            // alone.
            part.missing.pop_back();
        }
    }
    return part;
}

// The process holding an exclusive flock on the file with this device and inode, from the
// kernel's table of locks; 0 when none is listed. File systems that report another device
// number there than stat() does are matched by the inode alone when that is unambiguous.
pid_t flockHolder(dev_t device, ino_t inode) {
    std::ifstream locks("/proc/locks");
    std::string line;
    std::size_t read = 0;
    pid_t byInode = 0;
    int inodeMatches = 0;
    while (read < kMaxLocksRead && std::getline(locks, line)) {
        read += line.size() + 1;
        std::istringstream fields(line);
        std::string id;
        std::string kind;
        std::string advisory;
        std::string access;
        long pid = 0;
        std::string file;
        // A line such as "1: FLOCK ADVISORY WRITE 1234 08:01:5678 0 EOF" gives process 1234,
        // device 8:1 and inode 5678. A waiting entry has "->" in second place, which is why the
        // kind is read before the other fields.
        fields >> id >> kind;
        if (kind == "->") {
            continue; // waiting for the lock, not holding it
        }
        fields >> advisory >> access >> pid >> file;
        if (kind != "FLOCK" || access != "WRITE" || pid <= 0) {
            continue;
        }
        unsigned int major = 0;
        unsigned int minor = 0;
        unsigned long long number = 0;
        // The device numbers are hexadecimal, the inode decimal.
        if (std::sscanf(file.c_str(), "%x:%x:%llu", &major, &minor, &number) != 3 ||
            number != static_cast<unsigned long long>(inode)) {
            continue;
        }
        if (::makedev(major, minor) == device) {
            return static_cast<pid_t>(pid);
        }
        byInode = static_cast<pid_t>(pid);
        ++inodeMatches;
    }
    // Inode numbers are unique only within one file system, so with two or more matches no process
    // is named.
    return inodeMatches == 1 ? byInode : 0;
}

// The user a process runs as; -1 when it cannot be seen.
long userOf(pid_t pid) {
    struct stat status {};
    const std::string path = "/proc/" + std::to_string(pid);
    return ::stat(path.c_str(), &status) == 0 ? static_cast<long>(status.st_uid) : -1;
}

// Looks at the file itself and not at a link's target, as lockName() does when it opens it.
// Returns 0 when the file is missing or no holder is listed.
pid_t holderOfLockFile(int folder, const std::string& name) {
    struct stat status {};
    return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0
               ? flockHolder(status.st_dev, status.st_ino)
               : 0;
}

// A path to a file in the runtime folder short enough for a socket address: directly when
// it fits, else through the folder's open descriptor.
std::string socketAddress(const std::string& runtime, int runtimeFd, const std::string& name) {
    std::string path = runtime + "/" + name;
    // The comparison is strict to leave room for the closing zero byte: sun_path has 108 bytes on
    // Linux, so 107 characters fit.
    if (path.size() < sizeof(sockaddr_un::sun_path)) {
        return path;
    }
    // Works only inside this process and while runtimeFd stays open. A name with its extension has
    // at most 81 characters (16 + 20 + 1 + 20 + 17 + 7), which fits behind this prefix.
    return "/proc/self/fd/" + std::to_string(runtimeFd) + "/" + name;
}

void closeIfOpen(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Turns components of any number and length into 16 hexadecimal digits, so the name stays short
// and contains no '/'. The slash before each component keeps "ab", "c" apart from "a", "bc".
std::string hashOfPath(const std::vector<std::string>& components) {
    std::string path;
    for (const std::string& component : components) {
        path += "/" + component;
    }
    return QCryptographicHash::hash(QByteArray::fromStdString(path), QCryptographicHash::Sha256)
        .toHex()
        .left(16)
        .toStdString();
}

// The lock file of a name in the runtime folder, open and locked by this process; -1 with
// errno set otherwise: EWOULDBLOCK when another process holds it, ENOENT when it is missing
// and create is false.
int lockName(int runtimeFolder, const std::string& name, bool create) {
    // O_CLOEXEC matters for the lock: a flock belongs to the open file, so a started program that
    // inherited the descriptor would keep the lock after this process had ended.
    const int fd = ::openat(runtimeFolder, (name + kLockExtension).c_str(),
                            O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close() may change errno, and the callers tell a held lock from other failures by it.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

SingleInstance::SingleInstance(const std::string& folder, QObject* parent)
    : QObject(parent), filesFolder(folder) {}

// The folder callback captures this object, so it is cleared first. Each socket file is removed
// while its lock is still held; after the release it could already be the socket of a new copy.
// The lock files stay, because deleting one could let two copies lock different files of the same
// name.
SingleInstance::~SingleInstance() {
    if (watchingFolder) {
        onFolderPresent({});
    }
    for (Meeting& meeting : meetings) {
        if (meeting.listener != nullptr) {
            delete meeting.listener;
            ::unlinkat(runtimeFolder, (meeting.name + kSocketExtension).c_str(), 0);
        }
        closeIfOpen(meeting.lock);
    }
    if (savesUnlocked) {
        setFolderHeldForRun(0, 0);
    }
    closeIfOpen(folderLock);
    closeIfOpen(runtimeFolder);
}

bool SingleInstance::isPrivateFolder(const std::string& path) {
    // The checks are made on an open descriptor, so type, owner and mode all belong to the same
    // folder. The mode must be exactly 0700; 0750 and 01700 are both turned down.
    const FileDescriptor fd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    return fd.get() >= 0 && ::fstat(fd.get(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 07777) == 0700;
}

// Prefers XDG_RUNTIME_DIR when it is absolute and private, else makes or reuses a folder such as
// "/tmp/vantry-calendar-1000" for effective user 1000. An empty result means that there is no
// private folder to meet in.
std::string SingleInstance::rendezvousFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && isPrivateFolder(runtime)) {
        return runtime;
    }
    const char* temporary = std::getenv("TMPDIR");
    const std::string base = temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    const std::string fallback = base + "/vantry-calendar-" + std::to_string(::geteuid());
    if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    // An existing folder was accepted above whoever made it, so owner and mode are checked here in
    // either case.
    return isPrivateFolder(fallback) ? fallback : std::string();
}

// Gives the folder's own name first, then one for each parent up to the root. While /home/a/cal is
// missing, the first name holds the numbers of /home/a and the hash of "/cal". Once cal exists,
// the first name holds cal's own numbers without a hash, and the earlier name moves to second
// place. That is how a later copy finds one that started before the folder was made. The list is
// empty when the folder is empty or cannot be resolved.
std::vector<std::string> SingleInstance::rendezvousNames(const std::string& folder) {
    if (folder.empty()) {
        return {};
    }
    const ExistingPart part = existingPart(folder);
    char* real = ::realpath(part.path.c_str(), nullptr);
    if (real == nullptr) {
        return {};
    }
    std::string path = real;
    std::free(real);
    std::vector<std::string> below = part.missing;
    std::vector<std::string> names;
    for (;;) {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) {
            break;
        }
        // Device and inode identify the folder itself, so different paths to it, through a link
        // for instance, lead to the same name.
        std::string name = "vantry-calendar-" +
                           std::to_string(static_cast<unsigned long long>(status.st_dev)) + "-" +
                           std::to_string(static_cast<unsigned long long>(status.st_ino));
        if (!below.empty()) {
            name += "-" + hashOfPath(below);
        }
        names.push_back(name);
        const std::size_t slash = path.rfind('/');
        if (path == "/" || slash == std::string::npos) {
            break;
        }
        // Moves the last component over to the hashed part: "/home/a" with "cal" below becomes
        // "/home" with "a", "cal" below.
        below.insert(below.begin(), path.substr(slash + 1));
        path = slash == 0 ? std::string("/") : path.substr(0, slash);
    }
    return names;
}

std::string SingleInstance::rendezvousName(const std::string& folder) {
    const std::vector<std::string> names = rendezvousNames(folder);
    return names.empty() ? std::string() : names.front();
}

SingleInstance::Claim SingleInstance::handOver(const std::string& name,
                                               const CopyRequest& request) {
    const HandOverResult sent =
        sendCopyRequest(socketAddress(runtimePath, runtimeFolder, name + kSocketExtension), request,
                        kAnswerDeadline);
    // The process that the socket reported is preferred; the table of locks serves when there was
    // none. Both steps need the runtime folder's descriptor, so it is closed only afterwards.
    holder = sent.peer != 0 ? sent.peer : holderOfLockFile(runtimeFolder, name + kLockExtension);
    closeIfOpen(runtimeFolder);
    switch (sent.outcome) {
    case HandOver::Taken:
        return Claim::HandedOver;
    case HandOver::Refused:
        return Claim::Refused;
    case HandOver::NoAnswer:
    // The lock is held but no copy replied, so the caller gets NotAnswering, with the process in
    // holder if one was found.
    case HandOver::NoListener:
        break;
    }
    return Claim::NotAnswering;
}

// Returns false only if the lock is held by a process of this user or by one that cannot be
// identified. A folder that cannot be opened, a file system without locks and another user's lock
// all let the start go on, without folderLock being set.
bool SingleInstance::lockFolder() {
    struct stat status {};
    int fd = ::open(filesFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0 && ::fstat(fd, &status) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        folderLock = fd;
        setFolderHeldForRun(status.st_dev, status.st_ino);
        // Makes the destructor take the setting back.
        savesUnlocked = true;
    } else if (fd >= 0 && errno == EWOULDBLOCK) {
        const pid_t other = flockHolder(status.st_dev, status.st_ino);
        ::close(fd);
        if (other <= 0 || userOf(other) == static_cast<long>(::geteuid())) {
            // A copy of this user that this one cannot reach: it runs with another runtime
            // folder, or holds the lock without one.
            holder = other;
            return false;
        }
        warn("process " + std::to_string(other) + " of another user locks " + filesFolder +
             "; that lock is not respected.");
        if (!meetings.empty()) {
            // This is the user's one copy on the files: its saves do not wait on the
            // other user's lock either.
            setFolderHeldForRun(status.st_dev, status.st_ino);
            savesUnlocked = true;
        }
    } else if (fd >= 0) {
        ::close(fd); // a file system without locks
    }
    return true;
}

// Call this only while the meeting's lock is held. bind() fails on a socket file that already
// exists, even if nobody listens on it, hence the removal first.
void SingleInstance::listenAs(Meeting& meeting) {
    // The lock makes the socket's name this copy's: one left by a copy that was killed goes.
    const std::string name = meeting.name + kSocketExtension;
    ::unlinkat(runtimeFolder, name.c_str(), 0);
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketAddress(runtimePath, runtimeFolder, name);
    // Copies no closing zero; the zero-initialised address provides it.
    std::memcpy(address.sun_path, path.data(), path.size());
    if (socket.get() >= 0 &&
        ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(socket.get(), kBacklog) == 0) {
        // The listener takes the descriptor over and closes it. The command words registered so
        // far are repeated to it, since acceptCommand() reaches only listeners that already exist.
        meeting.listener = new RequestListener(socket.release(), this);
        for (const QString& command : std::as_const(commands)) {
            meeting.listener->acceptCommand(command);
        }
        connect(meeting.listener, &RequestListener::requested, this, &SingleInstance::requested);
    } else {
        warn("cannot listen for later copies (" + errorText(errno) + ").");
    }
}

// The order is the parents' names, the folder's own name, the lock on the files folder, and then
// the sockets. Every return other than First leaves this copy without locks, so it does not stand
// in the way of the next one.
SingleInstance::Claim SingleInstance::claim(const CopyRequest& request) {
    holder = 0;
    struct stat status {};
    // Noted before anything else, so a folder that appears while claim() runs is still watched
    // for.
    const bool folderMissing = ::stat(filesFolder.c_str(), &status) != 0;
    const std::vector<std::string> names = rendezvousNames(filesFolder);
    runtimePath = rendezvousFolder();
    if (runtimePath.empty()) {
        warn("no private runtime folder (XDG_RUNTIME_DIR); a second copy cannot reach this one.");
    } else if (!names.empty()) {
        runtimeFolder = ::open(runtimePath.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // A copy that started before the folder, or one of its parents, existed goes by the
        // name of a parent: asked first, without taking (or making) those names.
        for (std::size_t i = 1; runtimeFolder >= 0 && i < names.size(); ++i) {
            // Only asks whether somebody holds the name: a lock obtained here is released at the
            // end of the iteration, and a missing file means that no copy holds it.
            const FileDescriptor earlier(lockName(runtimeFolder, names[i], false));
            if (earlier.get() < 0 && errno == EWOULDBLOCK) {
                return handOver(names[i], request);
            }
        }
        // Without a runtime folder the -1 leads to the warning below, and the copy runs without a
        // listener.
        FileDescriptor lock(runtimeFolder < 0 ? -1 : lockName(runtimeFolder, names[0], true));
        if (lock.get() >= 0) {
            meetings.push_back({names[0], lock.release(), nullptr});
        } else if (runtimeFolder >= 0 && errno == EWOULDBLOCK) {
            // Another copy of this user runs on the files: it may still be coming up.
            return handOver(names[0], request);
        } else {
            warn("cannot take the lock in " + runtimePath + " (" + errorText(errno) + ").");
        }
    }

    if (!lockFolder()) {
        // The name was free but the files folder is held elsewhere, so this copy gives way and
        // releases the names it took.
        for (Meeting& meeting : meetings) {
            closeIfOpen(meeting.lock);
        }
        meetings.clear();
        closeIfOpen(runtimeFolder);
        return Claim::NotAnswering;
    }
    // Listening starts only once this copy is certain to run; a socket opened earlier could take
    // requests for a copy that then gives way.
    for (Meeting& meeting : meetings) {
        listenAs(meeting);
    }
    if (folderMissing) {
        watchingFolder = true;
        onFolderPresent([this] { takeFolder(); });
    }
    return Claim::First;
}

// The folder now has device and inode numbers of its own and therefore a new first name. That name
// is added beside the one taken at the start, which stays locked and served.
void SingleInstance::takeFolder() {
    if (folderTried) {
        return;
    }
    folderTried = true; // once: what fails is said on stderr, not at every save
    const std::string name = rendezvousName(filesFolder);
    // Without a name or a runtime folder there is nothing to lock, which counts as held.
    bool held = name.empty() || runtimeFolder < 0;
    for (const Meeting& meeting : meetings) {
        held = held || meeting.name == name;
    }
    if (!held) {
        FileDescriptor lock(lockName(runtimeFolder, name, true));
        if (lock.get() >= 0) {
            meetings.push_back({name, lock.release(), nullptr});
            listenAs(meetings.back());
        } else {
            warn("cannot take the lock for " + filesFolder + " in " + runtimePath + " (" +
                 errorText(errno) + ").");
        }
    }
    // The run is already under way, so unlike in claim() a conflict is only reported. holder is
    // cleared again because no claim failed.
    if (folderLock < 0 && !lockFolder()) {
        warn("process " + std::to_string(holder) + " of this user also locks " + filesFolder + ".");
        holder = 0;
    }
}

// The word is also kept in commands, for listeners that claim() or takeFolder() open later.
void SingleInstance::acceptCommand(const QString& command) {
    commands.insert(command);
    for (const Meeting& meeting : meetings) {
        if (meeting.listener != nullptr) {
            meeting.listener->acceptCommand(command);
        }
    }
}

// An active modal window comes first, since it blocks input to the main window. A main window that
// is hidden is left alone.
void bringToFront(QWidget* mainWindow) {
    QWidget* front = QApplication::activeModalWidget();
    if (front == nullptr && mainWindow != nullptr && mainWindow->isVisible()) {
        front = mainWindow;
    }
    if (front == nullptr) {
        return;
    }
    if (front->isMinimized()) {
        // Clears the minimized bit alone, so a window that was maximized before comes back
        // maximized.
        front->setWindowState(front->windowState() & ~Qt::WindowMinimized);
    }
    front->raise();
    front->activateWindow();
}
