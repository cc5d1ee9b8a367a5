// Every reader of a user's file reads at most its limit and one byte more, whatever size the
// file reports: a file without end gives the reader's error, and memory stays near the limit.
#include "store/data_files.h"
#include "store/file_bytes.h"
#include "store/profile.h"
#include "store/store_errors.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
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

// The limits as the files' readers are meant to keep them, written here on their own so that a
// changed constant in the program shows.
constexpr std::size_t kNotesBytes = 32758;
constexpr std::size_t kListBytes = std::size_t{64} * 1024 * 1024;
constexpr std::size_t kSettingsBytes = std::size_t{16} * 1024 * 1024;

const std::vector<Reader>& readers() {
    static const std::vector<Reader> all{
        {"notes load", "VCal01.DAT", kNotesBytes,
         [](const std::string& p) { return errorOf([&] { loadNotes(p); }); }},
        {"list load", "VCal02.DAT", kListBytes,
         [](const std::string& p) { return errorOf([&] { loadList(p); }); }},
        {"settings read", "VCalend.INI", kSettingsBytes,
         [](const std::string& p) {
             return TIniFile(p).readString("SETTINGS", "ScrollSpeed", "default");
         }},
        {"settings write", "VCalend.INI", kSettingsBytes,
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
    writeBytes(list, std::string(kListBytes - 2, 'a') + "\r\n");
    EXPECT_EQ(loadList(list).size(), 1u);
    writeBytes(list, std::string(kListBytes - 1, 'a') + "\r\n");
    EXPECT_EQ(errorOf([&] { loadList(list); }), "Cannot open file " + list);

    const std::string ini = temp.path("VCalend.INI");
    const std::string head = "[SETTINGS]\r\nScrollSpeed=100\r\n";
    writeBytes(ini, head + std::string(kSettingsBytes - head.size(), ';'));
    EXPECT_EQ(TIniFile(ini).readInteger("SETTINGS", "ScrollSpeed", 200), 100);
    writeBytes(ini, head + std::string(kSettingsBytes - head.size() + 1, ';'));
    EXPECT_EQ(TIniFile(ini).readInteger("SETTINGS", "ScrollSpeed", 200), 200);
    EXPECT_EQ(errorOf([&] { TIniFile(ini).writeString("SETTINGS", "ScrollSpeed", "1"); }),
              "Unable to write to " + ini);
    EXPECT_EQ(::truncate(ini.c_str(), static_cast<off_t>(head.size())), 0);
    EXPECT_EQ(readBytes(ini), head);
}

// /proc/PID/cmdline of a process of its own: a regular file that reports a size of 0 and holds
// the process's arguments, here of exactly the size asked for. The process, a shell waiting on
// its input, ends when the object goes.
class CommandLineFile {
public:
    explicit CommandLineFile(std::size_t size) {
        // "sh\0-c\0read x\0" and the padding with its NUL.
        constexpr std::size_t kFixed = 3 + 3 + 7 + 1;
        padding_.assign(size - kFixed, 'p');
        bytes_ = std::string("sh\0-c\0read x\0", 13) + padding_ + '\0';
        int input[2];
        int started[2];
        if (::pipe(input) != 0 || ::pipe2(started, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::dup2(input[0], 0);
            ::close(input[0]);
            ::close(input[1]);
            ::close(started[0]);
            char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                                  const_cast<char*>("read x"), padding_.data(), nullptr};
            ::execv("/bin/sh", argv);
            ::_exit(127);
        }
        ::close(input[0]);
        ::close(started[1]);
        input_ = input[1];
        // The write end closes with the exec, and the arguments are the shell's from then on.
        char byte = 0;
        while (::read(started[0], &byte, 1) < 0 && errno == EINTR) {
        }
        ::close(started[0]);
    }
    CommandLineFile(const CommandLineFile&) = delete;
    CommandLineFile& operator=(const CommandLineFile&) = delete;
    ~CommandLineFile() {
        if (child_ > 0) {
            ::close(input_);
            ::waitpid(child_, nullptr, 0);
        }
    }

    std::string path() const { return "/proc/" + std::to_string(child_) + "/cmdline"; }
    const std::string& bytes() const { return bytes_; }

private:
    std::string padding_;
    std::string bytes_;
    pid_t child_ = -1;
    int input_ = -1;
};

// A file that reports size 0 is read to its end and no further than its limit: at the limit it
// is read whole, one byte past it is refused, whatever page the limit falls in.
TEST_F(BoundedReadTest, ReadsAFileThatReportsSizeZeroUpToItsLimit) {
    struct Case {
        std::size_t limit;
        std::size_t size;
    };
    const Case cases[] = {
        {100, 100},     {100, 101},      {4095, 4095},     {4095, 4096},   {4096, 4096},
        {4096, 4097},   {8191, 8192},    {8192, 8193},     {32758, 32758}, {32758, 32759},
        {65536, 65537}, {100000, 99999}, {100000, 100001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.limit) + ", " + std::to_string(c.size) + " bytes");
        const CommandLineFile file(c.size);
        struct stat status {};
        ASSERT_EQ(::stat(file.path().c_str(), &status), 0);
        ASSERT_EQ(status.st_size, 0);
        FileBytes bytes;
        const ReadResult result = readFileBytes(file.path(), bytes, c.limit);
        if (c.size <= c.limit) {
            ASSERT_EQ(result, ReadResult::ok);
            EXPECT_EQ(bytes.view(), file.bytes());
        } else {
            EXPECT_EQ(result, ReadResult::tooLarge);
        }
    }
}

// The same through the notes file's reader, by a link at the notes file's name.
TEST_F(BoundedReadTest, RefusesNotesThatReportSizeZeroButHoldOneBytePastTheLimit) {
    const std::string path = temp.path("VCal01.DAT");
    for (const auto& [size, loads] :
         {std::pair{std::size_t{32758}, true}, std::pair{std::size_t{32759}, false}}) {
        SCOPED_TRACE(size);
        const CommandLineFile file(size);
        ::unlink(path.c_str());
        ASSERT_EQ(::symlink(file.path().c_str(), path.c_str()), 0);
        if (loads) {
            // The text stops at the first NUL, after "sh".
            EXPECT_EQ(loadNotes(path), "sh");
        } else {
            EXPECT_EQ(errorOf([&] { loadNotes(path); }), "Text greater than 32K");
        }
    }
}

// One FileBytes read again and again, as the settings reader does: each read shows its own
// file's bytes alone, whether it reuses the room of the read before or needs more, and after
// a refused one.
TEST_F(BoundedReadTest, OneBufferServesReadsOfFilesLargeAndSmall) {
    struct Step {
        std::size_t size;
        std::size_t limit;
        ReadResult result;
    };
    const Step steps[] = {
        {10000, 20000, ReadResult::ok},     {3, 20000, ReadResult::ok},
        {0, 20000, ReadResult::ok},         {20000, 20000, ReadResult::ok},
        {9000, 8192, ReadResult::tooLarge}, {5000, 8192, ReadResult::ok},
    };
    FileBytes bytes;
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(index));
        std::string content(step.size, '\0');
        for (std::size_t i = 0; i < content.size(); ++i) {
            content[i] = static_cast<char>('a' + (i + static_cast<std::size_t>(index)) % 26);
        }
        const std::string path = temp.path("file" + std::to_string(index++));
        writeBytes(path, content);
        ASSERT_EQ(readFileBytes(path, bytes, step.limit), step.result);
        if (step.result == ReadResult::ok) {
            EXPECT_EQ(bytes.view(), content);
        }
    }
}
} // namespace
