#pragma once
// One temporary directory per fuzzing process, removed at exit. It lies in /dev/shm where
// that exists, so that the saves' flushes to disk cost nothing.

#include <string>
#include <string_view>

const std::string& fuzzTempDir();
void writeFuzzFile(const std::string& path, std::string_view bytes);
