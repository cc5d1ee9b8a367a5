// Measures how long the program takes from exec until its main window is mapped, on an
// X server of its own, against a bare Qt window of the same size and title. Each run
// watches the root window for the MapNotify of a top-level named "Vantry Calendar" that
// belongs to the started process, then reads the process's resident and private memory.
// Beside the bare window it measures a floor window built from Qt's own widgets (a
// QCalendarWidget, a clock and a ticker label), the yardstick for resident memory.
//
// "Full files" are 366 day messages, 32 KB of notes and a 50-entry picture list of bitmaps
// from 200 x 200 to 1024 x 768 that the harness writes itself.
//
// Usage: startup_bench PROGRAM BARE_WINDOW CALENDAR_FLOOR [RUNS]
//        startup_bench --write-full-files FOLDER   (writes the full files there and ends)

#include <xcb/xcb.h>

#include <fcntl.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kTitle = "Vantry Calendar";
constexpr int kWidth = 474;
constexpr int kHeight = 295;
constexpr auto kRunLimit = std::chrono::seconds(30);
// The program's memory is read once start-up has settled.
constexpr auto kSettle = std::chrono::milliseconds(300);

[[noreturn]] void fail(const std::string& message) {
    throw std::runtime_error(message);
}

pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const fs::path& workingDirectory, int outputFd) {
    const pid_t pid = fork();
    if (pid < 0) {
        fail(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) {
            _exit(126);
        }
        if (outputFd >= 0) {
            dup2(outputFd, STDOUT_FILENO);
            dup2(outputFd, STDERR_FILENO);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const std::string& variable : environment) {
            putenv(strdup(variable.c_str()));
        }
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

void stop(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// An X server of the harness's own. A fixed display number takes a lock file, which
// -displayfd does not, so servers started side by side cannot share a number. Started with
// SIGUSR1 ignored, the server sends it to its parent once it accepts connections.
class Xvfb {
public:
    Xvfb() {
        sigset_t ready;
        sigemptyset(&ready);
        sigaddset(&ready, SIGUSR1);
        sigprocmask(SIG_BLOCK, &ready, nullptr);
        std::srand(static_cast<unsigned>(getpid()));
        for (int attempt = 0; attempt < 8 && display.empty(); ++attempt) {
            const int number = 100 + std::rand() % 900;
            const std::string name = ":" + std::to_string(number);
            if (fs::exists("/tmp/.X" + std::to_string(number) + "-lock") ||
                fs::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
                continue;
            }
            pid = fork();
            if (pid == 0) {
                signal(SIGUSR1, SIG_IGN);
                sigprocmask(SIG_UNBLOCK, &ready, nullptr);
                const int null = ::open("/dev/null", O_WRONLY);
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
                execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1024x768x24", "-dpi", "96",
                       "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
                _exit(127);
            }
            if (awaitReady(ready)) {
                display = name;
            } else {
                stop(pid);
            }
        }
        if (display.empty()) {
            fail("Xvfb did not start");
        }
    }
    ~Xvfb() {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    std::string display;

private:
    // True once the server is ready; false when it gave up (its display was taken) or
    // took longer than ten seconds.
    bool awaitReady(const sigset_t& ready) const {
        const timespec step{0, 100'000'000};
        for (int tries = 0; tries < 100; ++tries) {
            if (sigtimedwait(&ready, nullptr, &step) == SIGUSR1) {
                return true;
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                return false;
            }
        }
        return false;
    }

    pid_t pid = -1;
};

class MapWatcher {
public:
    explicit MapWatcher(const std::string& display) {
        connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection) != 0) {
            fail("cannot connect to " + display);
        }
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        netWmName = atom("_NET_WM_NAME");
        netWmPid = atom("_NET_WM_PID");
        xcb_flush(connection);
    }
    ~MapWatcher() { xcb_disconnect(connection); }
    MapWatcher(const MapWatcher&) = delete;
    MapWatcher& operator=(const MapWatcher&) = delete;

    // Waits for a top-level of the process to be mapped under the title; the moment it was
    // seen, or nothing when the process ended or the limit passed.
    std::optional<Clock::time_point> waitForMap(pid_t pid, Clock::time_point deadline) {
        const int fd = xcb_get_file_descriptor(connection);
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                const auto now = Clock::now();
                const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event,
                                                                                       &std::free);
                if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) {
                    continue;
                }
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (title(map->window) == kTitle && windowPid(map->window) == pid &&
                    isMainWindowSize(map->window)) {
                    return now;
                }
            }
            if (xcb_connection_has_error(connection) != 0) {
                fail("lost the X connection");
            }
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                return std::nullopt;
            }
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(fd, &readable);
            timeval wait{0, 20000};
            select(fd + 1, &readable, nullptr, nullptr, &wait);
        }
        return std::nullopt;
    }

private:
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return result;
    }

    std::string property(xcb_window_t window, xcb_atom_t name) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        std::string value;
        if (reply != nullptr) {
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<size_t>(xcb_get_property_value_length(reply)));
            std::free(reply);
        }
        return value;
    }

    std::string title(xcb_window_t window) {
        std::string name = property(window, netWmName);
        return name.empty() ? property(window, XCB_ATOM_WM_NAME) : name;
    }

    // The error report shares the title; only the main window has this size.
    bool isMainWindowSize(xcb_window_t window) {
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
        const bool matches = reply != nullptr && reply->width == kWidth && reply->height == kHeight;
        std::free(reply);
        return matches;
    }

    pid_t windowPid(xcb_window_t window) {
        const std::string value = property(window, netWmPid);
        uint32_t pid = 0;
        if (value.size() == sizeof pid) {
            std::memcpy(&pid, value.data(), sizeof pid);
        }
        return static_cast<pid_t>(pid);
    }

    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    xcb_atom_t netWmPid = XCB_ATOM_NONE;
};

// Private_Dirty: the memory the process wrote and shares with no other (heap, stacks, the
// libraries' relocated data). Private_Clean is left out: it counts library pages that no
// other process happens to map at the moment, which depends on what else runs.
long privateKilobytes(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    long total = 0;
    while (std::getline(rollup, line)) {
        if (line.rfind("Private_Dirty:", 0) == 0) {
            total += std::strtol(line.c_str() + line.find(':') + 1, nullptr, 10);
        }
    }
    return total;
}

long residentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// The resident part of the executable file itself: its code, constants and the data its
// relocations wrote, as the kernel maps them in blocks around each page used.
long ownFileKilobytes(pid_t pid, const fs::path& executable) {
    const std::string path = fs::canonical(executable).string();
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    bool own = false;
    long total = 0;
    while (std::getline(smaps, line)) {
        const bool header = !line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
                            line.find(' ') > line.find('-');
        if (header) {
            own = line.size() >= path.size() &&
                  line.compare(line.size() - path.size(), path.size(), path) == 0;
        } else if (own && line.rfind("Rss:", 0) == 0) {
            total += std::strtol(line.c_str() + 4, nullptr, 10);
        }
    }
    return total;
}

struct Scenario {
    std::string name;
    fs::path executable;
    std::vector<double> milliseconds;
    std::vector<long> kilobytes;
    std::vector<long> privateKb;
    std::vector<long> ownKb;
};

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) {
        fail("cannot write " + path.string());
    }
}

// Every day of the year carries a message except today's, whose key is present but empty:
// a message today would hold start-up in its reminder box.
std::string fullSettings() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char today[16];
    std::strftime(today, sizeof today, "%m%d", &local);
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::string text = "[SETTINGS]\r\nScrollSpeed=200\r\nShowNotes=1\r\nShowPictures=1\r\n"
                       "ImagePosition=0\r\n\r\n[DATES]\r\n";
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= kDays[month - 1]; ++day) {
            char key[16];
            std::snprintf(key, sizeof key, "%02d%02d", month, day);
            text += key;
            text += '=';
            if (std::strcmp(key, today) != 0) {
                text += "Message for day " + std::string(key) + ", kept from year to year";
            }
            text += "\r\n";
        }
    }
    return text;
}

std::string notesOf(size_t size) {
    std::string notes;
    for (int line = 1; notes.size() < size; ++line) {
        notes += "Note line " + std::to_string(line) +
                 ": buy milk, call the office, water the plants\r\n";
    }
    notes.resize(size);
    return notes;
}

void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}
void put32(std::string& out, unsigned value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// A 24-bit bitmap with a gradient, so that it is not one flat colour.
std::string bitmapOf(int width, int height, int seed) {
    const unsigned rowBytes = (static_cast<unsigned>(width) * 3 + 3) & ~3u;
    const unsigned pixelBytes = rowBytes * static_cast<unsigned>(height);
    std::string out = "BM";
    put32(out, 54 + pixelBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<unsigned>(width));
    put32(out, static_cast<unsigned>(height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, pixelBytes);
    put32(out, 3780);
    put32(out, 3780);
    put32(out, 0);
    put32(out, 0);
    for (int y = 0; y < height; ++y) {
        std::string row(rowBytes, '\0');
        for (int x = 0; x < width; ++x) {
            row[static_cast<size_t>(x) * 3] = static_cast<char>((x + seed) & 0xff);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<char>((y * 2 + seed) & 0xff);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<char>(((x ^ y) + seed) & 0xff);
        }
        out += row;
    }
    return out;
}

// kPictures bitmaps from 200 x 200 up to 1024 x 768 in even steps, and their list.
constexpr int kPictures = 50;
std::string writePictures(const fs::path& directory) {
    std::string list;
    for (int i = 0; i < kPictures; ++i) {
        const int width = 200 + (1024 - 200) * i / (kPictures - 1);
        const int height = 200 + (768 - 200) * i / (kPictures - 1);
        const fs::path file = directory / ("picture" + std::to_string(i) + ".bmp");
        writeFile(file, bitmapOf(width, height, i * 5));
        list += file.string() + "\r\n";
    }
    return list;
}

void writeFullFiles(const fs::path& folder) {
    writeFile(folder / "VCalend.INI", fullSettings());
    writeFile(folder / "VCal01.DAT", notesOf(32000));
    writeFile(folder / "VCal02.DAT", writePictures(folder));
}

fs::path copyProgram(const fs::path& program, const fs::path& directory) {
    fs::create_directories(directory);
    const fs::path copy = directory / program.filename();
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    // Until written back, a fresh copy's pages count as the process's own dirty pages
    // (about 0.5 MB of its text), which an installed program never has.
    const int fd = ::open(copy.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        fail("cannot write back " + copy.string());
    }
    ::close(fd);
    return copy;
}

void runOnce(Scenario& scenario, MapWatcher& watcher, const std::vector<std::string>& environment,
             const fs::path& logDirectory, int logFd) {
    const auto started = Clock::now();
    const pid_t pid = spawn({scenario.executable.string()}, environment, logDirectory, logFd);
    const std::optional<Clock::time_point> mapped = watcher.waitForMap(pid, started + kRunLimit);
    if (!mapped) {
        stop(pid);
        fail(scenario.name + ": the window was not mapped (see the log in " +
             logDirectory.string() + ")");
    }
    scenario.milliseconds.push_back(
        std::chrono::duration<double, std::milli>(*mapped - started).count());
    std::this_thread::sleep_for(kSettle);
    scenario.kilobytes.push_back(residentKilobytes(pid));
    scenario.privateKb.push_back(privateKilobytes(pid));
    scenario.ownKb.push_back(ownFileKilobytes(pid, scenario.executable));
    stop(pid);
}

template <typename T> T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::strcmp(argv[1], "--write-full-files") == 0) {
        try {
            writeFullFiles(fs::absolute(argv[2]));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
        return 0;
    }
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s PROGRAM BARE_WINDOW CALENDAR_FLOOR [RUNS]\n"
                     "       %s --write-full-files FOLDER\n",
                     argv[0], argv[0]);
        return 2;
    }
    const fs::path program = fs::absolute(argv[1]);
    const fs::path bare = fs::absolute(argv[2]);
    const fs::path floor = fs::absolute(argv[3]);
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 10;

    char pattern[] = "/tmp/vantry-startup.XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path work = pattern;
    int status = 0;
    try {
        const fs::path runtime = work / "runtime";
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        const int logFd =
            ::open((work / "programs.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

        std::vector<Scenario> scenarios;
        scenarios.push_back(
            {"program, no files", copyProgram(program, work / "empty"), {}, {}, {}, {}});
        const fs::path full = work / "full";
        scenarios.push_back({"program, full files", copyProgram(program, full), {}, {}, {}, {}});
        writeFullFiles(full);
        scenarios.push_back({"Qt calendar floor", floor, {}, {}, {}, {}});
        // The bare window stays last: the ratios are to it.
        scenarios.push_back({"bare Qt window", bare, {}, {}, {}, {}});

        const Xvfb server;
        MapWatcher watcher(server.display);
        // No session bus: an address that cannot be reached keeps libdbus from autostarting
        // a bus daemon through dbus-launch (package dbus-x11) in the first run, which would
        // then outlive the harness.
        const std::vector<std::string> environment = {
            "DISPLAY=" + server.display, "QT_QPA_PLATFORM=xcb",
            "XDG_RUNTIME_DIR=" + runtime.string(), "DBUS_SESSION_BUS_ADDRESS=disabled:"};
        std::printf("display %s, %d runs each\n", server.display.c_str(), runs);
        // One warm-up run each fills the file cache; the runs then alternate between the
        // scenarios so that a slow spell of the machine hits them all alike.
        for (Scenario& scenario : scenarios) {
            runOnce(scenario, watcher, environment, work, logFd);
            scenario.milliseconds.clear();
            scenario.kilobytes.clear();
            scenario.privateKb.clear();
            scenario.ownKb.clear();
        }
        for (int run = 0; run < runs; ++run) {
            for (Scenario& scenario : scenarios) {
                runOnce(scenario, watcher, environment, work, logFd);
            }
        }

        const double bareMedian = median(scenarios.back().milliseconds);
        const double bareResident = static_cast<double>(median(scenarios.back().kilobytes));
        std::printf("%-22s %10s %8s %8s %10s %10s %10s %12s %12s\n", "", "median ms", "min ms",
                    "max ms", "VmRSS kB", "dirty kB", "own kB", "time / bare", "RSS / bare");
        for (const Scenario& scenario : scenarios) {
            const double m = median(scenario.milliseconds);
            const long resident = median(scenario.kilobytes);
            std::printf(
                "%-22s %10.1f %8.1f %8.1f %10ld %10ld %10ld %12.2f %12.2f\n", scenario.name.c_str(),
                m, *std::min_element(scenario.milliseconds.begin(), scenario.milliseconds.end()),
                *std::max_element(scenario.milliseconds.begin(), scenario.milliseconds.end()),
                resident, median(scenario.privateKb), median(scenario.ownKb), m / bareMedian,
                static_cast<double>(resident) / bareResident);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup_bench: %s\n", error.what());
        status = 1;
    }
    std::error_code ignored;
    fs::remove_all(work, ignored);
    return status;
}
