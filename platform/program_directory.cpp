/*
 * Finds the program's directory from three sources in turn: the innermost live
 * ScopedProgramDirectory, Qt's application path, and the link /proc/self/exe. The guards form a
 * stack through their previous pointers, so they must be destroyed in reverse order of creation.
 */
#include "platform/program_directory.h"

#include "platform/text_codec.h"

#include <QCoreApplication>

#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace {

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
        // readlink cuts a long path silently and adds no terminator, so a completely filled buffer
        // may hold only part of it and is doubled for another try.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            const std::string path(buffer.data(), static_cast<std::size_t>(length));
            return path.substr(0, path.rfind('/') + 1);
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

ScopedProgramDirectory::ScopedProgramDirectory(std::string dir)
    : directory(withSeparator(std::move(dir))), previous(activeDirectory) {
    // Points into this object, which is why the guard cannot be copied.
    activeDirectory = &directory;
}

ScopedProgramDirectory::~ScopedProgramDirectory() {
    activeDirectory = previous;
}

std::string programDirectory() {
    if (activeDirectory != nullptr) {
        return *activeDirectory;
    }
    if (QCoreApplication::instance() != nullptr) {
        return withSeparator(toNativePath(QCoreApplication::applicationDirPath()));
    }
    return executableDirectoryFromProc();
}
