// Icons: the 32 x 32 image is shown when there is one, transparency comes from the AND
// mask or the alpha channel, and directory entries are checked against the file.

#include "bmp_writer.h"
#include "ico_writer.h"
#include "pictures/ico_decoder.h"
#include "pictures/picture_load_error.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Checks which image decodeIco picks from an icon file, how it treats transparency, and which
// files it refuses. The files are made in memory: a QImage goes through writeDib or png into an
// IcoImage, and writeIco sets a directory before the images. For damaged files a test patches or
// cuts those bytes, then expects either another image from the same file or a PictureLoadError.
constexpr QRgb red = 0xFFFF0000;
constexpr QRgb blue = 0xFF0000FF;
constexpr QRgb green = 0xFF00FF00;

QImage filled(int size, QRgb colour) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The directory's size and the bitmap's size come from the same number, so they agree. The final
// true makes writeDib add the AND mask.
IcoImage bitmapEntry(int size, QRgb colour, int bits = 8) {
    return {size, size, writeDib(filled(size, colour), {.bits = bits}, true)};
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(IcoDecoder, showsThe32By32ImageElseTheFirst) {
    // The colours tell the images of a row apart; in the row with three 32 x 32 images the 24-bit
    // one is neither first nor last, so its depth must decide.
    const struct {
        const char* name;
        QList<IcoImage> images;
        QRgb colour;
        int size;
    } cases[] = {
        {"single 16", {bitmapEntry(16, blue)}, blue, 16},
        {"32 after 16", {bitmapEntry(16, blue), bitmapEntry(32, red)}, red, 32},
        {"32 before 48", {bitmapEntry(32, red), bitmapEntry(48, green)}, red, 32},
        {"no 32: the first", {bitmapEntry(48, green), bitmapEntry(16, blue)}, green, 48},
        {"two 32: the deeper",
         {bitmapEntry(32, blue, 4), bitmapEntry(32, red, 24), bitmapEntry(32, green, 8)},
         red,
         32},
        {"PNG image", {bitmapEntry(16, blue), {32, 32, png(filled(32, green))}}, green, 32},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QImage image = decodeIco(writeIco(row.images));
        EXPECT_EQ(image.size(), QSize(row.size, row.size));
        EXPECT_EQ(image.pixel(row.size / 2, row.size / 2), row.colour);
    }
}

TEST(IcoDecoder, keepsTransparency) {
    // The left half transparent, the right half red; rows differ so a flip shows.
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y) {
        for (int x = 16; x < 32; ++x) {
            picture.setPixel(x, y, y < 8 ? blue : red);
        }
    }
    // The first three depths have no alpha channel and depend on the mask for the transparent
    // half.
    for (int bits : {4, 8, 24, 32}) {
        SCOPED_TRACE(bits);
        const QImage image =
            decodeIco(writeIco({{32, 32, writeDib(picture, {.bits = bits}, true)}}));
        EXPECT_EQ(qAlpha(image.pixel(3, 20)), 0);
        EXPECT_EQ(image.pixel(20, 20), red);
        // Row 2 is blue and its mirror image, row 29, is red, so an image read upside down fails
        // here.
        EXPECT_EQ(image.pixel(20, 2), blue);
    }
}

TEST(IcoDecoder, alphaChannelOfDeepIconsWins) {
    QImage picture(32, 32, QImage::Format_ARGB32);
    // Half transparent throughout: a value the one-bit mask cannot express.
    picture.fill(qRgba(255, 0, 0, 0x80));
    const QImage image = decodeIco(writeIco({{32, 32, writeDib(picture, {.bits = 32}, true)}}));
    EXPECT_EQ(image.pixel(5, 5), qRgba(255, 0, 0, 0x80));
}

TEST(IcoDecoder, passesOverEntriesOutsideTheFile) {
    QByteArray file = writeIco({bitmapEntry(32, red), bitmapEntry(16, blue)});
    // The 32 x 32 entry claims more bytes than the file has.
    file[6 + 8 + 2] = 0x7F;
    const QImage image = decodeIco(file);
    EXPECT_EQ(image.size(), QSize(16, 16));
    EXPECT_EQ(image.pixel(8, 8), blue);
}

TEST(IcoDecoder, brokenFilesFail) {
    const QByteArray good = writeIco({bitmapEntry(32, red)});
    // Patches a copy and leaves good as it was, so the rows do not affect each other.
    auto patched = [&good](qsizetype offset, QByteArray values) {
        QByteArray file = good;
        file.replace(offset, values.size(), values);
        return file;
    };
    QImage huge(1, 1, QImage::Format_ARGB32);
    QByteArray hugePng = png(huge);
    // Sets the width and height in the PNG's IHDR chunk to 65536 each, stored high byte first.
    hugePng.replace(16, 8, QByteArray("\x00\x01\x00\x00\x00\x01\x00\x00", 8));
    // An entry's byte count lies at 6 + 8 and its offset at 6 + 12. With a single entry in the
    // file, refusing it leaves nothing to show.
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"empty", {}},
        {"no images", patched(4, QByteArray(2, '\0'))},
        {"reserved word set", patched(0, "\x01")},
        {"unknown type", patched(2, "\x03")},
        {"directory cut short", good.first(6 + 10)},
        {"only entry past the end", patched(6 + 12, "\xFF\xFF")},
        {"only entry of size zero", patched(6 + 8, QByteArray(4, '\0'))},
        {"entry inside the directory", patched(6 + 12, QByteArray("\x02\x00\x00\x00", 4))},
        {"mask cut short",
         [&] {
             QByteArray data = writeDib(filled(32, red), {.bits = 8}, true);
             // The mask of a 32 x 32 image takes 32 rows of 4 bytes, so 64 bytes are half of it.
             data.chop(64);
             return writeIco({{32, 32, data}});
         }()},
        {"PNG with an absurd size", writeIco({{32, 32, hugePng}})},
        {"PNG that does not decode", writeIco({{32, 32, png(filled(32, red)).first(40)}})},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(decodeIco(row.file), PictureLoadError);
    }
}
