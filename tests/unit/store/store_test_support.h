#pragma once
// A temporary directory per test and whole-file helpers for exact-byte checks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::string& dir() const { return dir_; }
    std::string path(std::string_view name) const { return dir_ + "/" + std::string(name); }

private:
    std::string dir_;
};

// The whole file; fails the test when it cannot be read.
std::string readBytes(const std::string& path);
void writeBytes(const std::string& path, std::string_view bytes);
// The names in a directory, sorted.
std::vector<std::string> directoryEntries(const std::string& dir);
unsigned fileMode(const std::string& path);
bool isSymlink(const std::string& path);

// Runs body in a forked child, as user and group 65534 when asNobody (the test runs as root, for
// whom permission bits stop nothing); its result is the child's exit status, or 128 + the
// signal that ended it.
int inChild(const std::function<int()>& body, bool asNobody = false);

// The largest resident size of this process so far, in bytes.
long maxResidentBytes();

class StoreTest : public ::testing::Test {
protected:
    TempDir temp;
};
