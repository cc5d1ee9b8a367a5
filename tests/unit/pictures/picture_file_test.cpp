// Reading picture files: only regular files are opened, nothing is read past the limit,
// and paths that lead to endless or blocking sources fail quickly and with little memory.
// Those reads run in a child process watched by the test, so a reader that does not stop
// is killed instead of filling the machine's memory or hanging the test.

#include "pictures/picture_file.h"
#include "pictures/picture_loader.h"
#include "pictures/reading/picture_limits.h"
#include "pictures/reading/picture_load_error.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/ico_writer.h"
#include "tests/support/wmf_writer.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Drives loadPicture and readPictureFile with FIFOs, links, a proc file, sparse files and small
// well-formed pictures. The fixture makes each input in a temporary directory, and a read that
// might not stop goes to runWatched, which forks and polls the child's memory and running time.
// The child sends its outcome back as exit status and its memory growth through a pipe, so the
// expectations are checked in the parent. The child works on a copy of the test's state, so files
// and FIFOs must exist before runWatched is called.
constexpr qint64 mebibyte = 1024 * 1024;

// The second field of statm counts resident pages, hence the page size factor. If the file cannot
// be read the result is 0, which the watcher takes as no growth.
qint64 residentBytes(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    qint64 size = 0;
    qint64 resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Linux gives ru_maxrss in kilobytes. It is a high-water mark that never falls, so the difference
// of two calls shows only a rise above the earlier peak.
qint64 peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<qint64>(usage.ru_maxrss) * 1024;
}

// The order matters: the first three values travel as exit status 0 to 2, and runWatched accepts
// nothing above otherError. The two killed values are set only by the parent, so an outcome the
// child may report has to stand before them.
enum class Outcome { refused, loaded, otherError, killedForMemory, killedForTime };

struct ChildRun {
    // The default is what the caller sees when the pipe fails, the child crashes or its report
    // comes short.
    Outcome outcome = Outcome::otherError;
    // How far the child's peak resident memory rose while it ran body.
    qint64 growth = 0;
};

// Runs body in a child process. The child is killed when its resident memory grows by
// more than memoryCap or it runs for more than a minute.
ChildRun runWatched(const std::function<void()>& body, qint64 memoryCap) {
    int report[2];
    if (pipe(report) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    // The child starts as a copy of this process, so the parent's size before the fork is the
    // baseline for the cap.
    const qint64 start = residentBytes(getpid());
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        const qint64 before = peakResidentBytes();
        Outcome outcome = Outcome::loaded;
        // No exception may leave this block, or the child would unwind into the test runner and go
        // on as a second copy of it.
        try {
            body();
        } catch (const PictureLoadError&) {
            outcome = Outcome::refused;
        } catch (...) {
            outcome = Outcome::otherError;
        }
        const qint64 growth = peakResidentBytes() - before;
        const bool written = write(report[1], &growth, sizeof growth) == sizeof growth;
        // _exit skips destructors and exit handlers, so the child neither removes the shared
        // temporary directory nor flushes copied output buffers. Status 100 lies above otherError,
        // which makes the parent ignore it.
        _exit(written ? static_cast<int>(outcome) : 100);
    }
    // With the parent's write end closed, the read after the loop meets end of file if the child
    // died without reporting, instead of waiting for ever.
    close(report[1]);
    ChildRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child runs. Until it is reaped here its pid cannot be
        // reused, so the memory check and kill below reach the right process.
        if (waitpid(child, &status, WNOHANG) == child) {
            break;
        }
        if (residentBytes(child) - start > memoryCap) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            close(report[0]);
            // The child never reported its peak, so the cap stands in for it. The callers' growth
            // limits lie below their caps, so their growth check fails too.
            return {Outcome::killedForMemory, memoryCap};
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            close(report[0]);
            return {Outcome::killedForTime, 0};
        }
        // A burst shorter than this pause can slip past the cap, but it still shows in the peak
        // that the child reports.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A child ended by a signal fails the first test, and run keeps otherError. The report is a
    // single qint64, which fits in the pipe's buffer, so the child could write it before anyone
    // read.
    if (WIFEXITED(status) && WEXITSTATUS(status) <= static_cast<int>(Outcome::otherError) &&
        read(report[0], &run.growth, sizeof run.growth) == sizeof run.growth) {
        run.outcome = static_cast<Outcome>(WEXITSTATUS(status));
    }
    close(report[0]);
    return run;
}

const char* nameOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::refused:
        return "refused";
    case Outcome::loaded:
        return "loaded";
    case Outcome::otherError:
        return "failed otherwise";
    case Outcome::killedForMemory:
        return "killed: memory past the cap";
    case Outcome::killedForTime:
        return "killed: still running after a minute";
    }
    return "?";
}

std::string native(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Opening can succeed where reading does not, so one 8-byte entry is read as well.
bool pagemapReadable() {
    QFile pagemap("/proc/self/pagemap");
    return pagemap.open(QIODevice::ReadOnly) && pagemap.read(8).size() == 8;
}

class PictureFileReading : public ::testing::Test {
protected:
    QString path(const QString& name) const { return directory.filePath(name); }

    // The file is closed, and so flushed, when the local QFile goes out of scope, so the returned
    // path can be read at once. This name hides the system call inside the tests, which therefore
    // say ::write.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // The target comes first and need not exist. Linking fails if the name is taken, so each link
    // in a test needs its own name.
    QString link(const QString& name, const QString& target) {
        EXPECT_TRUE(QFile::link(target, path(name)));
        return path(name);
    }

    QString fifo(const QString& name) {
        EXPECT_EQ(mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0);
        return path(name);
    }

    QTemporaryDir directory;
};

} // namespace

TEST_F(PictureFileReading, endlessAndBlockingSourcesFailQuicklyWithLittleMemory) {
    // A FIFO that the test keeps open for writing and has filled: a reader would get these
    // bytes and then wait for more for ever.
    const QString fed = fifo("fed.fifo");
    // Opening for both reading and writing does not wait for a reader on Linux. O_NONBLOCK makes
    // the write fail once the FIFO is full, which ends the filling loop.
    const int writer = open(QFile::encodeName(fed).constData(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    QByteArray start("BM");
    start.append(QByteArray(4094, '\0'));
    while (::write(writer, start.constData(), static_cast<std::size_t>(start.size())) > 0) {
    }
    const QString lonely = fifo("lonely.fifo");
    const bool pagemap = pagemapReadable();

    for (const char* extension : {"bmp", "ico", "wmf"}) {
        const struct {
            const char* what;
            QString target;
        } sources[] = {
            {"link to /dev/zero", "/dev/zero"},
            {"link to /proc/self/pagemap", pagemap ? "/proc/self/pagemap" : QString()},
            {"link to a FIFO without a writer", lonely},
            {"link to a FIFO fed by the test", fed},
        };
        for (const auto& source : sources) {
            if (source.target.isEmpty()) {
                continue;
            }
            const std::string what = std::string(source.what) + " as ." + extension;
            SCOPED_TRACE(what);
            // Slashes would be taken as directories, so "link to /dev/zero as .bmp" becomes
            // "link_to__dev_zero_as_.bmp". The extension stays at the end and keeps the names of
            // the three rounds apart.
            const QString entry =
                link(QString::fromLatin1(what).replace(' ', '_').replace('/', '_'), source.target);
            // The 256 MiB cap only stops a runaway read; the bound being tested is the 16 MiB
            // below.
            const ChildRun run = runWatched([&entry] { loadPicture(entry); }, 256 * mebibyte);
            EXPECT_EQ(run.outcome, Outcome::refused) << nameOf(run.outcome);
            EXPECT_LT(run.growth, 16 * mebibyte);
        }
        // The FIFOs named directly, not through a link.
        for (const QString& pipe : {lonely, fed}) {
            SCOPED_TRACE(pipe.toStdString());
            const ChildRun run = runWatched([&pipe] { loadPicture(pipe); }, 256 * mebibyte);
            EXPECT_EQ(run.outcome, Outcome::refused) << nameOf(run.outcome);
        }
    }
    // The writer stays open until all reads are done, since a FIFO whose last writer has gone
    // gives end of file instead of blocking.
    close(writer);
}

TEST_F(PictureFileReading, endlessRegularFileIsReadOnlyToTheLimit) {
    if (!pagemapReadable()) {
        GTEST_SKIP() << "/proc/self/pagemap cannot be read here";
    }
    // /proc/self/pagemap is a regular file that reports size 0 and reads on for gigabytes.
    const QString endless = link("endless.bmp", "/proc/self/pagemap");
    for (const qint64 limit : {qint64{100}, 4 * mebibyte, 32 * mebibyte}) {
        SCOPED_TRACE(limit);
        // Cap and bound both grow with the limit: at 4 MiB the child is killed past 96 MiB, and
        // its growth must stay under 20 MiB.
        const ChildRun run =
            runWatched([&endless, limit] { readPictureFile(native(endless), limit); },
                       8 * limit + 64 * mebibyte);
        EXPECT_EQ(run.outcome, Outcome::refused) << nameOf(run.outcome);
        EXPECT_LT(run.growth, 4 * limit + 4 * mebibyte);
    }
}

TEST_F(PictureFileReading, fileLongerThanTheLimitFails) {
    const QByteArray bytes = writeBmp(QImage(7, 5, QImage::Format_RGB32), BmpLayout{});
    const QString file = write("seven.bmp", bytes);
    const qint64 size = bytes.size();
    const struct {
        const char* name;
        qint64 limit;
        bool reads;
    } rows[] = {
        {"limit above the size", size + 1, true},
        {"limit at the size", size, true},
        {"limit one below", size - 1, false},
        {"limit below the first bytes", 3, false},
    };
    // The limit is inclusive: a file of exactly that size is returned whole, and one byte more
    // throws instead of giving cut data.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.reads) {
            EXPECT_EQ(readPictureFile(native(file), row.limit), bytes);
        } else {
            EXPECT_THROW(readPictureFile(native(file), row.limit), PictureLoadError);
        }
    }
}

TEST_F(PictureFileReading, fileReportingMoreThanTheLimitFailsUnread) {
    // A sparse file past the real limit, one for each kind, with a start that fits it.
    const struct {
        const char* name;
        // Starts that contain zero bytes are built with an explicit length, since a plain literal
        // would end at the first zero. The \11 is octal, so that byte is 9.
        QByteArray start;
    } kinds[] = {
        {"huge.bmp", "BM"},
        {"huge.ico", QByteArray("\0\0\1\0\1\0", 6)},
        {"huge.wmf", QByteArray("\1\0\11\0", 4)},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        QFile file(path(QString::fromLatin1(kind.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kind.start);
        // Resizing extends the file to one byte past the limit without writing its content.
        ASSERT_TRUE(file.resize(picture_limits::maxFileBytes + 1));
        file.close();
        const QString name = file.fileName();
        const ChildRun run = runWatched([&name] { loadPicture(name); }, 256 * mebibyte);
        EXPECT_EQ(run.outcome, Outcome::refused) << nameOf(run.outcome);
        EXPECT_LT(run.growth, 16 * mebibyte);
    }
}

TEST_F(PictureFileReading, startCheckSeesTheFirstBytesAndMayRefuse) {
    const QByteArray longFile = QByteArray("0123456789abcdefghij");
    const QByteArray shortFile = QByteArray("0123");
    for (const QByteArray& bytes : {longFile, shortFile}) {
        SCOPED_TRACE(bytes.toStdString());
        const QString file = write("bytes" + QString::number(bytes.size()) + ".bmp", bytes);
        QByteArray seen;
        EXPECT_EQ(readPictureFile(native(file), 1000,
                                  [&seen](QByteArrayView start) { seen = start.toByteArray(); }),
                  bytes);
        // A file shorter than pictureFileStartBytes hands the check all it has, so the 4-byte file
        // is seen whole. The minimum also keeps first() within the array.
        EXPECT_EQ(seen, bytes.first(std::min<qsizetype>(bytes.size(), pictureFileStartBytes)));
        EXPECT_THROW(
            readPictureFile(native(file), 1000,
                            [](QByteArrayView) { throw PictureLoadError("not this kind"); }),
            PictureLoadError);
    }
}

TEST_F(PictureFileReading, everyLayoutOfEachKindPassesTheFirstBytesCheck) {
    const QByteArray cursor = [] {
        QByteArray icon =
            writeIco({{32, 32, writeDib(QImage(32, 32, QImage::Format_RGB32), {}, true)}});
        icon[2] = 2;
        return icon;
    }();
    const WmfWriter drawing = WmfWriter()
                                  .setWindowExt(30, 20)
                                  .createBrush(0, qRgb(0, 0, 255))
                                  .selectObject(0)
                                  .rectangle(0, 0, 30, 20);
    QByteArray drawingOfType2 = drawing.plain();
    drawingOfType2[0] = 2;
    const struct {
        const char* name;
        QByteArray bytes;
        // An empty size means that the row only has to load.
        QSize size;
    } rows[] = {
        {"plain.bmp", writeBmp(QImage(3, 2, QImage::Format_RGB32), BmpLayout{}), QSize(3, 2)},
        {"cursor.ico", cursor, QSize(32, 32)},
        {"favicon.ico",
         [] {
             // A PNG stored under an .ico name has to load as well.
             QByteArray bytes;
             QBuffer buffer(&bytes);
             buffer.open(QIODevice::WriteOnly);
             QImage image(12, 10, QImage::Format_ARGB32);
             image.fill(Qt::red);
             image.save(&buffer, "PNG");
             return bytes;
         }(),
         QSize(12, 10)},
        {"placeable.wmf", drawing.placeable(0, 0, 30, 20, 96), QSize(30, 20)},
        {"plain.wmf", drawing.plain(), {}},
        {"disk.wmf", drawingOfType2, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto graphic = loadPicture(write(QString::fromLatin1(row.name), row.bytes));
        ASSERT_TRUE(graphic);
        if (!row.size.isEmpty()) {
            EXPECT_EQ(graphic->naturalSize(), row.size);
        }
    }
}
