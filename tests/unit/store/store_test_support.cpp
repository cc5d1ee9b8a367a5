/*
 * Gives the store tests a private directory, byte-exact file access and a way to run code in a
 * forked child. Most helpers report trouble as a test failure and still return a value, so a
 * caller's later checks may fail as a result. TempDir creates its directory on construction and
 * removes the whole tree on destruction.
 */
#include "store_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vantry-store-XXXXXX";
    // mkdtemp replaces the six X in place, so the final name is known only after the call and is
    // stored below.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temporary directory";
    }
    dir_ = pattern;
}

TempDir::~TempDir() {
    // A test may have taken permissions away, so the owner's are added back before the tree is
    // removed. The error code versions are used because a destructor must not throw.
    std::error_code ignored;
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir_, ignored);
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        ADD_FAILURE() << "cannot write " << path;
    }
}

std::vector<std::string> directoryEntries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order, and callers compare against fixed lists.
    std::sort(names.begin(), names.end());
    return names;
}

unsigned fileMode(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        ADD_FAILURE() << "cannot stat " << path;
    }
    // Drops the file type bits, leaving the permissions with the setuid, setgid and sticky bits.
    return status.st_mode & 07777;
}

bool isSymlink(const std::string& path) {
    struct stat status {};
    // lstat looks at the link itself, where stat would follow it to its target.
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

int inChild(const std::function<int()>& body, bool asNobody) {
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot fork";
        return -1;
    }
    if (child == 0) {
        // Groups and gid have to change before the uid, since after setuid the process may no
        // longer change them. Without root the child keeps its own user.
        if (asNobody && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(125);
        }
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "cannot wait for the child";
        return -1;
    }
    // A child ended by signal 9 gives 137, apart from the small statuses that the tests return.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

long maxResidentBytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in units of 1024 bytes.
    return usage.ru_maxrss * 1024L;
}
