// Icons: the 32 x 32 image is shown when there is one, transparency comes from the AND
// mask or the alpha channel, and directory entries are checked against the file.

#include "pictures/bitmaps/ico_decoder.h"
#include "pictures/reading/picture_load_error.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/ico_writer.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Builds small icon files in memory, passes them to decodeIco and compares the size and a few
// pixels of the result, or expects a PictureLoadError. Pictures start as a QImage, become a bitmap
// through writeDib or a PNG stream through png, and are put behind a directory by writeIco. Damage
// is done either to the image data before writeIco or to bytes of the finished file. Where a file
// holds several images they differ in size or colour, so the result tells which entry was taken.
constexpr QRgb red = 0xFFFF0000;
constexpr QRgb blue = 0xFF0000FF;
constexpr QRgb green = 0xFF00FF00;

QImage filled(int size, QRgb colour) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The true passed to writeDib asks for the AND mask behind the pixels. The default depth of 8 bits
// matters where entries of one size compete by depth.
IcoImage bitmapEntry(int size, QRgb colour, int bits = 8) {
    return {size, size, writeDib(filled(size, colour), {.bits = bits}, true)};
}

IcoImage bitmapEntry(QSize size, QRgb colour, int bits) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return {size.width(), size.height(), writeDib(image, {.bits = bits}, true)};
}

// Writes over four bytes that already exist, lowest byte first as icon files store numbers:
// 0x7F0000 becomes 00 00 7F 00. The caller must keep offset + 3 inside the array.
void putU32(QByteArray& bytes, qsizetype offset, quint32 value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

// Where the directory entry of image index keeps its image's offset.
constexpr qsizetype offsetField(int index) {
    // The file header takes 6 bytes and an entry 16, with the offset 12 bytes into its entry:
    // index 0 gives 18, index 1 gives 34.
    return 6 + 16 * index + 12;
}

QByteArray png(const QImage& image) {
    QByteArray bytes;
    // The buffer writes straight into bytes, which is declared first so that it outlives the
    // buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(IcoDecoder, showsThe32By32ImageElseTheFirst) {
    // In the row with three 32 x 32 images the depths run 4, 24, 8: the deepest stands in the
    // middle, so taking the first or the last of them would fail.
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
        // Deeper, and listed first, so only the size rule can pass them over.
        {"32 wide but 16 high is not 32 x 32",
         {bitmapEntry(QSize(32, 16), blue, 24), bitmapEntry(32, red, 4)},
         red,
         32},
        {"16 wide but 32 high is not 32 x 32",
         {bitmapEntry(QSize(16, 32), blue, 24), bitmapEntry(32, red, 4)},
         red,
         32},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QImage image = decodeIco(writeIco(row.images));
        EXPECT_EQ(image.size(), QSize(row.size, row.size));
        // The expected colours have alpha 0xFF, so this also checks that the pixel came out
        // opaque.
        EXPECT_EQ(image.pixel(row.size / 2, row.size / 2), row.colour);
    }
}

TEST(IcoDecoder, aBarePngStreamIsItsImage) {
    // As many a favicon.ico is.
    QImage picture = filled(20, green);
    picture.setPixel(3, 4, qRgba(0, 0, 255, 0x40));
    const QImage image = decodeIco(png(picture));
    EXPECT_EQ(image.size(), QSize(20, 20));
    EXPECT_EQ(image.pixel(10, 10), green);
    EXPECT_EQ(image.pixel(3, 4), qRgba(0, 0, 255, 0x40));
    // The signature and the IHDR chunk fill the first 33 bytes of a PNG, so 50 bytes still state a
    // size but do not hold a whole picture.
    EXPECT_THROW(decodeIco(png(picture).first(50)), PictureLoadError);
}

TEST(IcoDecoder, keepsTransparency) {
    // The left half transparent, the right half red; rows differ so a flip shows.
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // Rows 0 to 7 are blue and the rest red. Upside down, row 2 would come from row 29 and be red,
    // which the check at (20, 2) would catch.
    for (int y = 0; y < 32; ++y) {
        for (int x = 16; x < 32; ++x) {
            picture.setPixel(x, y, y < 8 ? blue : red);
        }
    }
    // At 4, 8 and 24 bits the pixels have no alpha, so the transparent half can come from the mask
    // alone; at 32 bits there is an alpha channel as well.
    for (int bits : {4, 8, 24, 32}) {
        SCOPED_TRACE(bits);
        const QImage image =
            decodeIco(writeIco({{32, 32, writeDib(picture, {.bits = bits}, true)}}));
        EXPECT_EQ(qAlpha(image.pixel(3, 20)), 0);
        EXPECT_EQ(image.pixel(20, 20), red);
        EXPECT_EQ(image.pixel(20, 2), blue);
    }
}

TEST(IcoDecoder, alphaChannelOfDeepIconsWins) {
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(qRgba(255, 0, 0, 0x80));
    const QImage image = decodeIco(writeIco({{32, 32, writeDib(picture, {.bits = 32}, true)}}));
    // A one-bit mask can give just alpha 0 or 255, so 0x80 can have come from the alpha channel
    // only.
    EXPECT_EQ(image.pixel(5, 5), qRgba(255, 0, 0, 0x80));
}

TEST(IcoDecoder, aDeepIconMayGoWithoutItsMask) {
    // A 32-bit image whose data ends after its pixels: its alpha channel alone decides, and
    // where it holds nothing the image is opaque.
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y) {
        for (int x = 16; x < 32; ++x) {
            picture.setPixel(x, y, red);
        }
    }
    // A mask row has one bit a pixel and is padded to four bytes: 32 pixels fill exactly 4 bytes,
    // and there are 32 rows.
    constexpr int maskBytes = 32 * 4;
    const QByteArray masked = writeDib(picture, {.bits = 32}, true);
    const QImage image = decodeIco(writeIco({{32, 32, masked.chopped(maskBytes)}}));
    EXPECT_EQ(qAlpha(image.pixel(3, 20)), 0);
    EXPECT_EQ(image.pixel(20, 20), red);

    // At 8 pixels a row the mask needs one byte, padded to four, so 8 rows make the 32 bytes taken
    // off here.
    QByteArray unused = writeDib(filled(8, red), {.bits = 32}, true).chopped(8 * 4);
    constexpr int headerBytes = 40;
    for (int pixel = 0; pixel < 8 * 8; ++pixel) {
        // A pixel is stored as blue, green, red, alpha, so its alpha is the fourth byte: offset 43
        // for the first pixel and 295 for the last.
        unused[headerBytes + 4 * pixel + 3] = 0;
    }
    const QImage opaque = decodeIco(writeIco({{8, 8, unused}}));
    EXPECT_EQ(opaque.pixel(2, 5), red);

    // Without alpha a missing mask is a broken image.
    const QByteArray shallow = writeDib(filled(8, red), {.bits = 24}, true).chopped(8 * 4);
    // This is the file's sole image, so there is no other entry to fall back on and the failure
    // reaches the caller.
    EXPECT_THROW(decodeIco(writeIco({{8, 8, shallow}})), PictureLoadError);
}

TEST(IcoDecoder, anAlphaChannelZeroEverywhereIsUnusedAndTheMaskDecides) {
    // Opaque red with a clear mask, written with every alpha byte zero, as older icon
    // editors did.
    QByteArray dib = writeDib(filled(8, red), {.bits = 32}, true);
    constexpr int headerBytes = 40;
    for (int pixel = 0; pixel < 8 * 8; ++pixel) {
        // Just the alpha bytes behind the 40-byte header change; the mask at the end of the data
        // stays in place, unlike in the test above.
        dib[headerBytes + 4 * pixel + 3] = 0;
    }
    const QImage image = decodeIco(writeIco({{8, 8, dib}}));
    // Taken at its word, the zero alpha would make this pixel transparent; the expected red has
    // alpha 0xFF.
    EXPECT_EQ(image.pixel(2, 5), red);
}

TEST(IcoDecoder, passesOverEntriesOutsideTheFile) {
    // The 32 x 32 entry's image would begin at the end of the file or past it.
    for (const quint32 past : {0u, 1u, 0x7F0000u}) {
        SCOPED_TRACE(past);
        QByteArray file = writeIco({bitmapEntry(32, red), bitmapEntry(16, blue)});
        // With past at 0 the image would begin exactly at the end, where there is no byte left to
        // read. The file is built anew for each value, so patches do not add up.
        putU32(file, offsetField(0), static_cast<quint32>(file.size()) + past);
        const QImage image = decodeIco(file);
        EXPECT_EQ(image.size(), QSize(16, 16));
        EXPECT_EQ(image.pixel(8, 8), blue);
    }
}

TEST(IcoDecoder, passesOverEntriesBeginningInsideTheDirectory) {
    const QByteArray red32 = writeDib(filled(32, red), {.bits = 24}, true);
    // The fifth value of an entry is the offset it states. Three entries make a directory of 6 + 3
    // * 16 = 54 bytes, so offset 50 is its last word and offset 40 lies inside it too, which
    // leaves the 16 x 16 image as the one to show.
    const struct {
        const char* name;
        QList<IcoImage> images;
    } cases[] = {
        {"inside the header", {{32, 32, red32, {}, 2u}, bitmapEntry(16, blue)}},
        // The directory's last four bytes are the third entry's offset, 40, which is also
        // the first word of a bitmap header: read from there, the first entry would be a
        // whole red image.
        {"at the directory's last word",
         {{32, 32, red32.mid(4), {}, 6 + 3 * 16 - 4},
          bitmapEntry(16, blue),
          {32, 32, {}, {}, 40u}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QImage image = decodeIco(writeIco(row.images));
        EXPECT_EQ(image.size(), QSize(16, 16));
        EXPECT_EQ(image.pixel(8, 8), blue);
    }
}

TEST(IcoDecoder, imageLoadsWhateverByteCountItsEntryGives) {
    const QByteArray red32 = writeDib(filled(32, red), {.bits = 8}, true);
    const QByteArray redPng = png(filled(32, red));
    // Gives the true length of the data moved by change, worked out in signed arithmetic so that
    // -1 means one byte short.
    const auto size = [](const QByteArray& data, qint64 change) {
        return static_cast<quint32>(data.size() + change);
    };
    // The fourth value is the byte count the entry states. A decoder that trusted it would fail in
    // the rows with one image, or show the blue 16 x 16 in those with two.
    const struct {
        const char* name;
        QList<IcoImage> images;
    } cases[] = {
        {"zero", {{32, 32, red32, 0u}}},
        {"the header only", {{32, 32, red32, 40u}}},
        {"one byte short", {{32, 32, red32, size(red32, -1)}}},
        {"one byte past the file", {{32, 32, red32, size(red32, 1)}}},
        {"far past the file", {{32, 32, red32, 0xFFFFFFFFu}}},
        {"reaching into the next image",
         {{32, 32, red32, size(red32, 100)}, bitmapEntry(16, blue)}},
        {"PNG, short", {{32, 32, redPng, 8u}, bitmapEntry(16, blue)}},
        {"PNG, past the file", {bitmapEntry(16, blue), {32, 32, redPng, size(redPng, 1)}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QImage image = decodeIco(writeIco(row.images));
        EXPECT_EQ(image.size(), QSize(32, 32));
        EXPECT_EQ(image.pixel(16, 16), red);
    }
}

TEST(IcoDecoder, takesTheNextGoodImageWhenTheBestDoesNotDecode) {
    QByteArray unknownHeader = writeDib(filled(32, red), {.bits = 24}, true);
    // The first word of a bitmap is the size of its header, 40 here; 20 stands for no header the
    // decoder knows.
    unknownHeader[0] = 20;
    QByteArray maskCutShort = writeDib(filled(32, red), {.bits = 8}, true);
    // Half of the 128 mask bytes go. The row below puts this image last, because image data is
    // read past its stated byte count and would otherwise run on into the next image.
    maskCutShort.chop(64);
    const QByteArray compressed =
        writeDib(filled(32, red), {.bits = 8, .compression = BmpCompression::Rle8}, true);
    // The expected order after a failure is the remaining 32 x 32 images first, then the first
    // entry of another size: 48 rather than 16 in the last row.
    const struct {
        const char* name;
        QList<IcoImage> images;
        QRgb colour;
        int size;
    } cases[] = {
        {"header of unknown size, then a 16",
         {{32, 32, unknownHeader}, bitmapEntry(16, blue)},
         blue,
         16},
        {"deepest 32 compressed, then a shallower 32",
         {{32, 32, compressed}, bitmapEntry(32, green, 4)},
         green,
         32},
        {"PNG cut short at the end of the file",
         {bitmapEntry(16, blue), {32, 32, png(filled(32, red)).first(60)}},
         blue,
         16},
        {"mask cut short at the end of the file, then the first of the rest",
         {bitmapEntry(48, green), bitmapEntry(16, blue), {32, 32, maskCutShort}},
         green,
         48},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QImage image = decodeIco(writeIco(row.images));
        EXPECT_EQ(image.size(), QSize(row.size, row.size));
        EXPECT_EQ(image.pixel(row.size / 2, row.size / 2), row.colour);
    }
}

TEST(IcoDecoder, brokenFilesFail) {
    const QByteArray good = writeIco({bitmapEntry(32, red)});
    // Works on a copy of the good file and replaces as many bytes as it is given, so the length
    // stays the same. Values holding zero bytes need an explicit length, since a plain literal
    // ends at its first zero.
    auto patched = [&good](qsizetype offset, QByteArray values) {
        QByteArray file = good;
        file.replace(offset, values.size(), values);
        return file;
    };
    QImage huge(1, 1, QImage::Format_ARGB32);
    QByteArray hugePng = png(huge);
    // Bytes 16 to 23 of a PNG are the width and height in its IHDR chunk, high byte first; both
    // become 65536, or 2^32 pixels together.
    hugePng.replace(16, 8, QByteArray("\x00\x01\x00\x00\x00\x01\x00\x00", 8));
    // The patches follow the layout: reserved word at 0, type at 2, image count at 4, and the
    // first entry's offset at 6 + 12 = 18.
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
        {"entry inside the directory", patched(6 + 12, QByteArray("\x02\x00\x00\x00", 4))},
        {"mask cut short",
         [&] {
             QByteArray data = writeDib(filled(32, red), {.bits = 8}, true);
             data.chop(64);
             return writeIco({{32, 32, data}});
         }()},
        {"PNG with an absurd size", writeIco({{32, 32, hugePng}})},
        {"PNG that does not decode", writeIco({{32, 32, png(filled(32, red)).first(40)}})},
        {"every image broken",
         [&] {
             QByteArray data = writeDib(filled(16, red), {.bits = 8}, true);
             // One missing byte at the very end of the file is enough to make the 16 x 16 image
             // fail, and with it the last candidate.
             data.chop(1);
             QByteArray unknownHeader = writeDib(filled(32, red), {.bits = 8}, true);
             unknownHeader[0] = 20;
             return writeIco({{32, 32, unknownHeader}, {16, 16, data}});
         }()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(decodeIco(row.file), PictureLoadError);
    }
}
