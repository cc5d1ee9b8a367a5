#pragma once
// Reading a whole file in one go. The file is opened, checked and read into one buffer, then
// closed. A file larger than the limit is refused, whatever size it reports: the reads stop
// once more than limit bytes came (at most a page more), so memory stays near the limit.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

class FileBytes {
public:
    std::string_view view() const { return {buffer.data(), size}; }
    // The room the reads had; a later read into the same object may reuse it.
    std::size_t capacity() const { return buffer.size(); }

    // The file's bytes, then room the reads did not fill.
    std::vector<char> buffer;
    std::size_t size = 0;
};

enum class ReadResult {
    ok,
    missing,    // no such file
    notRegular, // a directory or another kind of file stands at the path
    tooLarge,   // larger than the limit given
    failed,     // it exists but cannot be opened or read
};

// Reads the regular file at path. Never blocks on a FIFO and never creates anything. The
// buffer bytes already holds is reused when it is large enough.
ReadResult readFileBytes(const std::string& path, FileBytes& bytes,
                         std::size_t limit = std::numeric_limits<std::size_t>::max());
