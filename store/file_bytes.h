#pragma once
// Reading a whole file in one go. The file is opened, checked and read with one read() into
// one buffer, then closed; nothing else is allocated.

#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

class FileBytes {
public:
    std::string_view view() const { return {data.get(), size}; }

    std::unique_ptr<char[]> data;
    std::size_t size = 0;
};

enum class ReadResult {
    ok,
    missing,    // no such file
    notRegular, // a directory or another kind of file stands at the path
    tooLarge,   // larger than the limit given; nothing was read
    failed,     // it exists but cannot be opened or read
};

// Reads the regular file at path. Never blocks on a FIFO and never creates anything.
ReadResult readFileBytes(const std::string& path, FileBytes& bytes,
                         std::size_t limit = std::numeric_limits<std::size_t>::max());
