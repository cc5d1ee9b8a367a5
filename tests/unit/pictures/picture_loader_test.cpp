// Loading picture files from disk: the extension picks the decoder, and every file that
// cannot be shown fails with PictureLoadError.

#include "pictures/picture_loader.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/ico_writer.h"
#include "tests/support/wmf_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Format_RGB32 has no transparency, so each pixel written to a test file is opaque.
QImage filled(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The 5 x 3 size is shared with no other sample, so the size check in loadEachKindByItsExtension
// also tells which decoder ran.
QByteArray bitmapBytes() {
    return writeBmp(filled(QSize(5, 3), qRgb(255, 0, 0)), BmpLayout{});
}

QByteArray iconBytes() {
    return writeIco(
        {{32, 32, writeDib(filled(QSize(32, 32), qRgb(0, 0, 255)), BmpLayout{}, true)}});
}

// At 96 units per inch one unit is one pixel, so the 40 x 20 box loads as a 40 x 20 picture. The
// brush lands in slot 0 of an empty object table, which is why slot 0 is selected next.
QByteArray metafileBytes() {
    return WmfWriter()
        .createBrush(0, qRgb(0, 255, 0))
        .selectObject(0)
        .rectangle(0, 0, 40, 20)
        .placeable(0, 0, 40, 20, 96);
}

class PictureFiles : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = directory.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot stand in a function that returns a path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The QFile is destroyed on return, which flushes and closes it, so the caller can read
        // the complete file through the path.
        return path;
    }

    // Removed with everything in it when the fixture is destroyed. GoogleTest builds a new fixture
    // for each test, so file names cannot clash between tests.
    QTemporaryDir directory;
};

} // namespace

TEST_F(PictureFiles, loadEachKindByItsExtension) {
    const struct {
        const char* name;
        QByteArray bytes;
        QSize size;
    } rows[] = {
        {"red.Bmp", bitmapBytes(), QSize(5, 3)},
        {"clock.ICO", iconBytes(), QSize(32, 32)},
        {"shape.wmf", metafileBytes(), QSize(40, 20)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto graphic = loadPicture(write(QString::fromLatin1(row.name), row.bytes));
        // Fatal, because the next line dereferences the result.
        ASSERT_TRUE(graphic);
        EXPECT_EQ(graphic->naturalSize(), row.size);
    }
}

TEST_F(PictureFiles, failWhenTheFileCannotBeShown) {
    // The directory and the pipe both carry a valid extension, so it is not the extension that
    // makes them fail.
    ASSERT_TRUE(QDir(directory.path()).mkdir("folder.bmp"));
    const QString fifo = directory.filePath("pipe.bmp");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The rows with red bitmap bytes under other names hold a bitmap that loads as red.Bmp above.
    // They fail on the name alone, which shows that the content is not used to find the decoder.
    const struct {
        const char* what;
        QString path;
    } rows[] = {
        {"missing file", directory.filePath("missing.bmp")},
        {"directory", directory.filePath("folder.bmp")},
        // A pipe would block the read; it is refused before it is opened.
        {"pipe", fifo},
        {"four-letter extension", write("red.jpeg", bitmapBytes())},
        {"unknown extension", write("red.gif", bitmapBytes())},
        {"no extension", write("red", bitmapBytes())},
        {"empty bitmap", write("empty.bmp", {})},
        {"metafile named as a bitmap", write("shape.bmp", metafileBytes())},
        {"bitmap named as an icon", write("red.ico", bitmapBytes())},
        {"bitmap named as a metafile", write("red.wmf", bitmapBytes())},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_THROW(loadPicture(row.path), PictureLoadError);
    }
}
