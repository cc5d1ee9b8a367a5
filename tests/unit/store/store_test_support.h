#pragma once
// A temporary directory per test and whole-file helpers for exact-byte checks.

#include <gtest/gtest.h>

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

class StoreTest : public ::testing::Test {
protected:
    TempDir temp;
};
