/*
 * Creates the process's scratch directory on the first call of fuzzTempDir and removes it with its
 * contents when static objects are destroyed. Files written through writeFuzzFile replace any
 * earlier contents.
 */
#include "fuzz_temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

class TempDir {
public:
    TempDir() {
        struct stat status {};
        std::string pattern = ::stat("/dev/shm", &status) == 0 && S_ISDIR(status.st_mode)
                                  ? "/dev/shm/vantry-fuzz-XXXXXX"
                                  : "/tmp/vantry-fuzz-XXXXXX";
        // mkdtemp fills in the X characters in place, so pattern holds the real path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

} // namespace

const std::string& fuzzTempDir() {
    static const TempDir dir;
    return dir.path;
}

void writeFuzzFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::abort();
    }
}
