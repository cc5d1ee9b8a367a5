/*
 * Decides which directory holds the program's files: an override while a ScopedProgramDirectory is
 * alive, else a choice made at the first call without one and kept for the run. For that choice
 * the executable's directory is found, through Qt or /proc, and tested for the installed layout.
 * The environment and the account database decide the result only when that test succeeds.
 */
#include "desktop/program_directory.h"

#include "core/text_codec.h"

#include <QCoreApplication>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

// Points into the innermost live guard, which owns the string; null means no override.
const std::string* activeDirectory = nullptr;

std::string withSeparator(std::string directory) {
    if (directory.empty() || directory.back() != '/') {
        directory.push_back('/');
    }
    return directory;
}

// Before a QCoreApplication exists Qt cannot say where the executable lies.
std::string executableDirectoryFromProc() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            throw std::runtime_error("Cannot find the program's own path");
        }
        // readlink() does not report truncation, so a result that fills the buffer may be cut
        // short. It is read again with twice the room: a length of 4096 leads to a buffer of 8192.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            const std::string path(buffer.data(), static_cast<std::size_t>(length));
            return path.substr(0, path.rfind('/') + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string executableDirectory() {
    if (QCoreApplication::instance() != nullptr) {
        return withSeparator(toNativePath(QCoreApplication::applicationDirPath()));
    }
    return executableDirectoryFromProc();
}

bool isRegularFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// What the install rules lay down: <prefix>/bin/vantry-calendar beside
// <prefix>/share/metainfo/org.vantry.Calendar.metainfo.xml.
bool isInstalledLayout(const std::string& executableDirectory) {
    static constexpr std::string_view kBin = "/bin/";
    const std::string_view directory = executableDirectory;
    if (directory.size() < kBin.size() || !directory.ends_with(kBin)) {
        return false;
    }
    // For "/usr/bin/" this looks for
    // "/usr/bin/../share/metainfo/org.vantry.Calendar.metainfo.xml".
    return isRegularFile(executableDirectory + kInstalledMarker);
}

std::string homeDirectory(const char* home) {
    if (home != nullptr && *home != '\0') {
        return home;
    }
    // HOME unset: the account's home directory, as the shell would have set it.
    const passwd* account = ::getpwuid(::getuid());
    return account != nullptr && account->pw_dir != nullptr ? account->pw_dir : "/";
}

} // namespace

// The old pointer is saved before the body replaces it, so guards form a stack and must end in the
// reverse order of their creation.
ScopedProgramDirectory::ScopedProgramDirectory(std::string dir)
    : directory(withSeparator(std::move(dir))), previous(activeDirectory) {
    activeDirectory = &directory;
}

ScopedProgramDirectory::~ScopedProgramDirectory() {
    activeDirectory = previous;
}

std::string filesDirectoryFor(const std::string& executableDirectory, const char* xdgDataHome,
                              const char* home) {
    if (!isInstalledLayout(executableDirectory)) {
        return executableDirectory;
    }
    std::string dataHome;
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        dataHome = xdgDataHome;
    } else {
        // A HOME of "/home/a" gives "/home/a/.local/share", and the result is then
        // "/home/a/.local/share/vantry-calendar/".
        dataHome = withSeparator(homeDirectory(home)) + ".local/share";
    }
    return withSeparator(dataHome) + "vantry-calendar/";
}

std::string programDirectory() {
    if (activeDirectory != nullptr) {
        return *activeDirectory;
    }
    // One place per run: the environment is read once, so a change later in the run cannot
    // split the files between two folders.
    static const std::string directory =
        filesDirectoryFor(executableDirectory(), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    return directory;
}
