// Every reader of a user's file reads at most its limit and one byte more, whatever size the
// file reports: a file without end gives the reader's error, and memory stays near the limit.
#include "store/data_files.h"
#include "store/profile.h"
#include "store/store_errors.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Reader {
    const char* name;
    const char* fileName;
    std::size_t limit;
    // The reader's outcome: its error message, or "default" for a settings read that gave
    // its default.
    std::function<std::string(const std::string& path)> outcome;
};

std::string errorOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const StoreError& error) {
        return error.what();
    }
    return "";
}

const std::vector<Reader>& readers() {
    static const std::vector<Reader> all{
        {"notes load", "VCal01.DAT", 32758,
         [](const std::string& p) { return errorOf([&] { loadNotes(p); }); }},
        {"list load", "VCal02.DAT", kListFileLimit,
         [](const std::string& p) { return errorOf([&] { loadList(p); }); }},
        {"settings read", "VCalend.INI", kSettingsFileLimit,
         [](const std::string& p) {
             return TIniFile(p).readString("SETTINGS", "ScrollSpeed", "default");
         }},
        {"settings write", "VCalend.INI", kSettingsFileLimit,
         [](const std::string& p) {
             return errorOf([&] { TIniFile(p).writeString("DATES", "0101", "x"); });
         }},
    };
    return all;
}

class BoundedReadTest : public StoreTest {
protected:
    void SetUp() override { forgetUnloadedFiles(); }
    void TearDown() override { forgetUnloadedFiles(); }
};

// The reader's buffer grows by doubling, so its peak is about twice the limit; AddressSanitizer
// keeps freed buffers in quarantine, and the peak is then nearer four times.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMemoryFactor = 6;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kMemoryFactor = 6;
#else
constexpr long kMemoryFactor = 3;
#endif
#else
constexpr long kMemoryFactor = 3;
#endif

// /proc/self/pagemap is a regular file that reports a size of 0 and reads on for the whole
// address space, far beyond any limit.
TEST_F(BoundedReadTest, StopsAtTheLimitOfAFileWithoutEnd) {
    const int probe = ::open("/proc/self/pagemap", O_RDONLY);
    if (probe < 0) {
        GTEST_SKIP() << "no readable /proc/self/pagemap";
    }
    ::close(probe);
    for (const Reader& reader : readers()) {
        SCOPED_TRACE(reader.name);
        const std::string path = temp.path(reader.fileName);
        ::unlink(path.c_str());
        ASSERT_EQ(::symlink("/proc/self/pagemap", path.c_str()), 0);
        const std::string expected =
            std::string(reader.name) == "notes load"      ? "Text greater than 32K"
            : std::string(reader.name) == "list load"     ? "Cannot open file " + path
            : std::string(reader.name) == "settings read" ? "default"
                                                          : "Unable to write to " + path;
        // In a child, so that the memory it takes is measured on its own.
        const int status = inChild([&] {
            const long before = maxResidentBytes();
            const std::string outcome = reader.outcome(path);
            const long grown = maxResidentBytes() - before;
            if (outcome != expected) {
                return 1;
            }
            const long allowed =
                std::max<long>(kMemoryFactor * static_cast<long>(reader.limit), 4 << 20);
            return grown <= allowed ? 0 : 2;
        });
        EXPECT_EQ(status, 0) << "1: not the reader's error, 2: memory beyond the bound";
        ::unlink(path.c_str());
    }
}

// Not regular files: a FIFO that a writer keeps full and /dev/zero through a link are refused
// without a read, and nothing blocks.
TEST_F(BoundedReadTest, RefusesAFifoAndADeviceWithoutBlocking) {
    for (const Reader& reader : readers()) {
        SCOPED_TRACE(reader.name);
        const std::string path = temp.path(reader.fileName);
        const std::string expected =
            std::string(reader.name) == "list load" || std::string(reader.name) == "notes load"
                ? "Cannot open file " + path
            : std::string(reader.name) == "settings read" ? "default"
                                                          : "Unable to write to " + path;

        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        const int feed = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(feed, 0);
        const std::string chunk(4096, 'x');
        while (::write(feed, chunk.data(), chunk.size()) > 0) {
        }
        EXPECT_EQ(reader.outcome(path), expected) << "FIFO";
        ::close(feed);
        ASSERT_EQ(::unlink(path.c_str()), 0);

        ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0);
        EXPECT_EQ(reader.outcome(path), expected) << "/dev/zero";
        ASSERT_EQ(::unlink(path.c_str()), 0);
    }
}

// Regular files just past each limit fail as the limit says; at the limit they are read.
TEST_F(BoundedReadTest, ReadsUpToTheLimitAndNoFurther) {
    const std::string list = temp.path("VCal02.DAT");
    writeBytes(list, std::string(kListFileLimit - 2, 'a') + "\r\n");
    EXPECT_EQ(loadList(list).size(), 1u);
    writeBytes(list, std::string(kListFileLimit - 1, 'a') + "\r\n");
    EXPECT_EQ(errorOf([&] { loadList(list); }), "Cannot open file " + list);

    const std::string ini = temp.path("VCalend.INI");
    const std::string head = "[SETTINGS]\r\nScrollSpeed=100\r\n";
    writeBytes(ini, head + std::string(kSettingsFileLimit - head.size(), ';'));
    EXPECT_EQ(TIniFile(ini).readInteger("SETTINGS", "ScrollSpeed", 200), 100);
    writeBytes(ini, head + std::string(kSettingsFileLimit - head.size() + 1, ';'));
    EXPECT_EQ(TIniFile(ini).readInteger("SETTINGS", "ScrollSpeed", 200), 200);
    EXPECT_EQ(errorOf([&] { TIniFile(ini).writeString("SETTINGS", "ScrollSpeed", "1"); }),
              "Unable to write to " + ini);
    EXPECT_EQ(::truncate(ini.c_str(), static_cast<off_t>(head.size())), 0);
    EXPECT_EQ(readBytes(ini), head);
}

} // namespace
