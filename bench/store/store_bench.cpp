// The cost of reading one day's message, set against only reading the settings file's bytes.
// Prints "ReadDateMessage / bare read = <ratio>" for each file at the end; the target for the
// 1 MB file is at most 1.5.
#include "store/date_messages.h"
#include "store/profile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The benchmark functions take only a State, so the file paths reach them through these globals,
// which main fills before it runs the benchmarks.
std::string benchDir;
std::string allDaysPath;
std::string largePath;
std::string densePath;

// The buffer fits two ints of whatever value: at most 11 characters each plus the terminator, 23
// of the 24 bytes. Month 1, day 5 gives 0105.
std::string dayKey(int month, int day) {
    char key[24];
    std::snprintf(key, sizeof key, "%02d%02d", month, day);
    return key;
}

// Keys run from 0101 to 1231 with 0229 among them, 366 lines in all. 1231, the key the benchmark
// asks for, is the last line, so in each generated file it lies behind everything else.
std::string datesSection() {
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::string text = "[DATES]\r\n";
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= kDays[month - 1]; ++day) {
            text += dayKey(month, day) + "=Message for day " + dayKey(month, day) +
                    ", long enough to look like a real reminder\r\n";
        }
    }
    return text;
}

std::string settingsSection() {
    return "[SETTINGS]\r\nScrollSpeed=200\r\nShowNotes=1\r\nShowPictures=1\r\nImagePosition=0\r\n"
           "\r\n";
}

// About 1 MB as a file grown by hand might be: sections of many keys, comments and blank lines,
// now and then a bracket inside a value, with the section holding the messages last.
std::string largeFile(int keysPerSection) {
    std::string text = "; settings collected over the years\r\n\r\n" + settingsSection();
    // The size is tested only between sections, so the text passes 1000000 bytes by at most one
    // section before the messages are added. Fewer keys per section therefore mean more section
    // lines in about the same size.
    for (int section = 0; text.size() < 1000000; ++section) {
        text += "[Section" + std::to_string(section) + "]\r\n";
        for (int key = 0; key < keysPerSection; ++key) {
            if (key % 10 == 0) {
                text += "; keys " + std::to_string(key) + " and on of section " +
                        std::to_string(section) + "\r\n";
            }
            // Section 3 gets "Key4 = value 12 and = signs" and "Key5 = value 15 [see above]", so
            // values hold a second equals sign or a bracket that starts no section.
            text += "Key" + std::to_string(key) + " = value " + std::to_string(section * key) +
                    (key == 5 ? " [see above]" : " and = signs") + "\r\n";
        }
        text += "\r\n";
    }
    return text + datesSection();
}

void writeFile(const std::string& path, const std::string& text) {
    // The temporary stream is closed at the end of this statement, which flushes its buffer before
    // a benchmark opens the file.
    std::ofstream(path, std::ios::binary) << text;
}

void readDateMessage(benchmark::State& state, const std::string& path) {
    // Built ahead of the timed loop, so the ratio covers the ReadDateMessage calls but not this
    // construction.
    const TIniFile ini(path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadDateMessage(ini, "1231"));
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}

// Only what any reader of the file must do: open, size, read every byte, close.
void bareRead(benchmark::State& state, const std::string& path) {
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        ::fstat(fd, &status);
        const auto size = static_cast<std::size_t>(status.st_size);
        // The spare byte leaves room for the read that finds the end of the file: with 100 bytes,
        // the first read asks for 101 and gets 100, the second asks for 1 and gets 0. The array is
        // left uninitialised, so no time goes into zeroing it.
        std::unique_ptr<char[]> buffer(new char[size + 1]);
        std::size_t filled = 0;
        while (filled <= size) {
            const ssize_t got = ::read(fd, buffer.get() + filled, size + 1 - filled);
            if (got <= 0) {
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        ::close(fd);
        // Together these two calls keep the compiler from dropping the buffer as unused.
        benchmark::DoNotOptimize(buffer.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}

void BM_ReadDateMessageAllDays(benchmark::State& state) {
    readDateMessage(state, allDaysPath);
}
void BM_BareReadAllDays(benchmark::State& state) {
    bareRead(state, allDaysPath);
}
void BM_ReadDateMessageLargeFile(benchmark::State& state) {
    readDateMessage(state, largePath);
}
void BM_BareReadLargeFile(benchmark::State& state) {
    bareRead(state, largePath);
}
// Thousands of small sections: every section line is a stop of the search.
void BM_ReadDateMessageDenseFile(benchmark::State& state) {
    readDateMessage(state, densePath);
}
void BM_BareReadDenseFile(benchmark::State& state) {
    bareRead(state, densePath);
}
// main rebuilds these names from a prefix and a file suffix to pair the results, so a renamed
// function must be changed there too.
BENCHMARK(BM_ReadDateMessageAllDays);
BENCHMARK(BM_BareReadAllDays);
BENCHMARK(BM_ReadDateMessageLargeFile);
BENCHMARK(BM_BareReadLargeFile);
BENCHMARK(BM_ReadDateMessageDenseFile);
BENCHMARK(BM_BareReadDenseFile);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Keeps the time per iteration under the benchmark's name for main's ratios, then hands the
    // runs to the base class, which prints the usual table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    char pattern[] = "/tmp/vantry-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        return 1;
    }
    benchDir = pattern;
    allDaysPath = benchDir + "/days.INI";
    largePath = benchDir + "/large.INI";
    writeFile(allDaysPath, settingsSection() + datesSection());
    writeFile(largePath, largeFile(120));
    densePath = benchDir + "/dense.INI";
    // Twelve keys per section instead of 120: a file of similar size with far more section lines.
    writeFile(densePath, largeFile(12));

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* file : {"AllDays", "LargeFile", "DenseFile"}) {
        const auto read = reporter.times.find(std::string("BM_ReadDateMessage") + file);
        const auto bare = reporter.times.find(std::string("BM_BareRead") + file);
        // A command-line filter can leave out either half of a pair; its ratio is then skipped.
        // Times of 3.0 and 2.0 print 1.50.
        if (read != reporter.times.end() && bare != reporter.times.end() && bare->second > 0) {
            std::printf("%-9s ReadDateMessage / bare read = %.2f\n", file,
                        read->second / bare->second);
        }
    }
    benchmark::Shutdown();
    std::filesystem::remove_all(benchDir);
    return 0;
}
