// Picture list entries are the file system's bytes of a path: every name opens, whatever its
// encoding, and a path too long for an entry is refused rather than cut.

#include "core/text_codec.h"
#include "pictures/picture_entry.h"
#include "pictures/reading/picture_load_error.h"
#include "tests/support/bmp_writer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

class PictureEntryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(directory.isValid()); }
    // Qt cannot name a file whose name is not valid UTF-8, so the directory is emptied here.
    void TearDown() override {
        const std::string path = folder();
        if (DIR* listing = ::opendir(path.c_str())) {
            while (const dirent* item = ::readdir(listing)) {
                const std::string name = item->d_name;
                if (name != "." && name != "..") {
                    ::unlink((path + name).c_str());
                }
            }
            ::closedir(listing);
        }
    }

    std::string folder() const { return QFile::encodeName(directory.path()).toStdString() + "/"; }

    // Writes a bitmap of the given width under a name given as raw bytes.
    std::string writeBitmap(const std::string& name, int width) const {
        QImage image(width, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QByteArray bytes = writeBmp(image, BmpLayout{});
        const std::string path = folder() + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0) << path;
        EXPECT_EQ(::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size())),
                  bytes.size());
        ::close(fd);
        return path;
    }

    QTemporaryDir directory;
};

struct NameCase {
    const char* name;
    std::string bytes;
};

TEST_F(PictureEntryTest, EveryFileNameOpensByItsOwnBytes) {
    const NameCase names[] = {
        {"Polish in UTF-8", "\xC5\x81\xC3\xB3"
                            "d\xC5\xBA.bmp"},
        {"Japanese in UTF-8", "\xE6\x97\xA5\xE6\x9C\xAC.bmp"},
        {"bytes that are not UTF-8", "\xFF\xFE\x80.bmp"},
        {"a Latin-1 e acute", "caf\xE9.BMP"},
    };
    int width = 1;
    for (const NameCase& c : names) {
        SCOPED_TRACE(c.name);
        const std::string path = writeBitmap(c.bytes, width);
        const auto graphic = loadPictureEntry(path);
        ASSERT_TRUE(graphic);
        EXPECT_EQ(graphic->naturalSize(), QSize(width, 2));
        ++width;
    }
}

// A list file written by hand in the files' code page names "Café.bmp" with the one byte
// 0xE9, while the file system names it in UTF-8.
TEST_F(PictureEntryTest, AnEntryInTheFilesCodePageStillFindsItsFile) {
    const ScopedFilesCodePage files(CodePage::windows1250);
    writeBitmap("\xC5\x81\xC3\xB3"
                "d\xC5\xBA.bmp",
                3); // Łódź.bmp in UTF-8
    const auto graphic = loadPictureEntry(folder() + "\xA3\xF3"
                                                     "d\x9F.bmp");
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->naturalSize(), QSize(3, 2));
    // A file of the entry's own bytes comes first.
    writeBitmap("\xA3\xF3"
                "d\x9F.bmp",
                5);
    EXPECT_EQ(loadPictureEntry(folder() + "\xA3\xF3"
                                          "d\x9F.bmp")
                  ->naturalSize(),
              QSize(5, 2));
}

TEST_F(PictureEntryTest, AnEntryNamingNoFileFails) {
    EXPECT_THROW(loadPictureEntry(folder() + "gone.bmp"), PictureLoadError);
    EXPECT_THROW(loadPictureEntry(folder() + "\xFF.bmp"), PictureLoadError);
    EXPECT_THROW(loadPictureEntry(std::string()), PictureLoadError);
}

TEST_F(PictureEntryTest, EntriesShowInTheSystemsEncodingOrAsFileText) {
    const ScopedFilesCodePage files(CodePage::windows1252);
    EXPECT_EQ(pictureEntryText("/p/\xC5\x81\xC3\xB3"
                               "d\xC5\xBA.bmp"),
              QStringLiteral("/p/\u0141\u00F3d\u017A.bmp"));
    EXPECT_EQ(pictureEntryText("/p/\xE6\x97\xA5.bmp"), QStringLiteral("/p/\u65E5.bmp"));
    EXPECT_EQ(pictureEntryText("C:\\PICS\\Caf\xE9.bmp"), QStringLiteral("C:\\PICS\\Caf\u00E9.bmp"));
}

struct LengthCase {
    const char* name;
    QString path;
    bool kept;
};

TEST_F(PictureEntryTest, APathLongerThan255BytesIsNoEntry) {
    const QString polish = QStringLiteral("\u0141");
    const LengthCase cases[] = {
        {"255 bytes", QLatin1Char('/') + QString(250, u'a') + QStringLiteral(".bmp"), true},
        {"256 bytes", QLatin1Char('/') + QString(251, u'a') + QStringLiteral(".bmp"), false},
        {"255 bytes with a two-byte letter",
         QLatin1Char('/') + QString(248, u'a') + polish + QStringLiteral(".bmp"), true},
        {"254 characters but 256 bytes",
         QLatin1Char('/') + QString(249, u'a') + polish + QStringLiteral(".bmp"), false},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> entry = pictureEntryOf(c.path);
        EXPECT_EQ(entry.has_value(), c.kept);
        if (entry) {
            EXPECT_EQ(*entry, QFile::encodeName(c.path).toStdString());
        }
    }
}

} // namespace
