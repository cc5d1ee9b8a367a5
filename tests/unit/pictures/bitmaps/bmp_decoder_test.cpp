// Windows bitmaps of every depth, compression, orientation and header, decoded pixel for
// pixel, and broken files that must fail without reading past their data.

#include "pictures/bitmaps/bmp_decoder.h"
#include "pictures/reading/picture_load_error.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/test_images.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The bitmaps here are mostly speckledQuadrants: a flip or a mirror shows, and run-length
// coders need their absolute mode.
using namespace test_images;

// For one bit per pixel: red where the quadrants are red or white, blue elsewhere.
QImage twoColourQuadrants(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red where x and y lie both in the first half or both in the second. Halves are
            // rounded down, so at 2 x 1 the top half is empty and the row reads blue, red; at 1 x
            // 1 the single pixel is red.
            image.setPixel(x, y, (x < width / 2) == (y < height / 2) ? red : blue);
        }
    }
    return image;
}

::testing::AssertionResult samePixels(const QImage& actual, const QImage& expected) {
    // The sizes must agree before pixels are compared, because the loops run over the expected
    // size and would otherwise ask for pixels outside the actual image.
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure()
               << "size " << actual.width() << "x" << actual.height() << ", expected "
               << expected.width() << "x" << expected.height();
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // pixel() gives alpha along with the colour, so a difference in opacity counts as
            // well.
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                // std::hex comes after the coordinates, which therefore stay decimal while both
                // colours are printed in hexadecimal.
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " is " << std::hex << actual.pixel(x, y)
                       << ", expected " << expected.pixel(x, y);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Overwrites four existing bytes with the value, lowest byte first as bitmap headers store it: 64
// becomes 40 00 00 00 in hexadecimal. The array does not grow, so all four bytes must already be
// there.
void putU32(QByteArray& bytes, qsizetype offset, quint32 value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

// A row of the table that drives both the whole decode and the decode in parts, so a layout added
// there is covered by both.
struct LayoutCase {
    const char* name;
    BmpLayout layout;
};

// Fields left out keep BmpLayout's defaults. The core header is paired with neither run-length
// coding nor top-down rows, as its 12 bytes have no field for a compression, and its height
// carries no sign. The bit field rows vary the width and place of the channels: 10-bit channels
// must be scaled down to 8, and "red low" swaps the usual order and leaves bits 16 to 23 unused.
const LayoutCase layoutCases[] = {
    {"1 bit", {.bits = 1}},
    {"1 bit core header", {.bits = 1, .coreHeader = true}},
    {"1 bit top-down", {.bits = 1, .topDown = true}},
    {"4 bits", {.bits = 4}},
    {"4 bits short palette", {.bits = 4, .colorsUsed = 6}},
    {"4 bits core header", {.bits = 4, .coreHeader = true}},
    {"4 bits RLE4", {.bits = 4, .compression = BmpCompression::Rle4}},
    {"4 bits RLE4 short palette",
     {.bits = 4, .compression = BmpCompression::Rle4, .colorsUsed = 7}},
    {"8 bits", {.bits = 8}},
    {"8 bits short palette", {.bits = 8, .colorsUsed = 6}},
    {"8 bits top-down", {.bits = 8, .topDown = true}},
    {"8 bits core header", {.bits = 8, .coreHeader = true}},
    {"8 bits RLE8", {.bits = 8, .compression = BmpCompression::Rle8}},
    {"8 bits RLE8 short palette",
     {.bits = 8, .compression = BmpCompression::Rle8, .colorsUsed = 6}},
    {"16 bits 5-5-5", {.bits = 16}},
    {"16 bits 5-5-5 top-down", {.bits = 16, .topDown = true}},
    {"16 bits 5-6-5 bit fields",
     {.bits = 16,
      .compression = BmpCompression::Bitfields,
      .redMask = 0xF800,
      .greenMask = 0x07E0,
      .blueMask = 0x001F}},
    {"16 bits 4-4-4 bit fields",
     {.bits = 16,
      .compression = BmpCompression::Bitfields,
      .redMask = 0x0F00,
      .greenMask = 0x00F0,
      .blueMask = 0x000F}},
    {"24 bits", {.bits = 24}},
    {"24 bits top-down", {.bits = 24, .topDown = true}},
    {"24 bits core header", {.bits = 24, .coreHeader = true}},
    {"32 bits", {.bits = 32}},
    {"32 bits top-down", {.bits = 32, .topDown = true}},
    {"32 bits bit fields",
     {.bits = 32,
      .compression = BmpCompression::Bitfields,
      .redMask = 0xFF0000,
      .greenMask = 0xFF00,
      .blueMask = 0xFF}},
    {"32 bits bit fields, red low",
     {.bits = 32,
      .compression = BmpCompression::Bitfields,
      .redMask = 0xFF,
      .greenMask = 0xFF00,
      .blueMask = 0xFF000000}},
    {"32 bits 10-10-10 bit fields",
     {.bits = 32,
      .compression = BmpCompression::Bitfields,
      .redMask = 0x3FF00000,
      .greenMask = 0x000FFC00,
      .blueMask = 0x000003FF}},
};

} // namespace

TEST(BmpDecoder, decodesEveryLayoutPixelForPixel) {
    // Widths that end a row on a partial byte, a full word and past one word.
    for (const LayoutCase& row : layoutCases) {
        // At 1 bit, 33 pixels need four bytes and one bit, which padding to a multiple of four
        // turns into 8 bytes. At 24 bits, 9 pixels are 27 bytes and get one byte of padding, while
        // at 32 bits no width needs any.
        for (const QSize size : {QSize(1, 1), QSize(9, 6), QSize(10, 7), QSize(33, 4)}) {
            SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(size.width()) + " wide");
            // One bit per pixel can tell just two colours apart, so this depth gets the picture
            // with two.
            const QImage expected = row.layout.bits == 1
                                        ? twoColourQuadrants(size.width(), size.height())
                                        : speckledQuadrants(size.width(), size.height());
            const QImage decoded = decodeBmp(writeBmp(expected, row.layout));
            EXPECT_TRUE(samePixels(decoded, expected));
            // None of the layouts has an alpha mask, so the fourth byte of a 32-bit pixel must not
            // turn into transparency.
            EXPECT_FALSE(decoded.hasAlphaChannel());
        }
    }
}

// Any part of an uncompressed bitmap decodes to the pixels the whole decode has there:
// edges on partial bytes, single rows and columns, the whole picture, and parts reaching
// past the picture (cut to it).
TEST(BmpDecoder, decodesAnyPartAsTheWholeDecodesIt) {
    const QSize size(33, 7);
    // At 1 bit the part from x = 3, 9 wide, starts inside the first byte and ends inside the
    // second, and column 32 is the single bit used in the fifth. The last part asks for 40 x 40
    // from (20, 4), of which 13 x 3 pixels lie in the picture.
    const QRect parts[] = {QRect(0, 0, 33, 7), QRect(0, 0, 5, 3),  QRect(3, 2, 9, 4),
                           QRect(32, 0, 1, 7), QRect(0, 6, 33, 1), QRect(20, 4, 40, 40)};
    for (const LayoutCase& row : layoutCases) {
        SCOPED_TRACE(row.name);
        const QImage picture = row.layout.bits == 1
                                   ? twoColourQuadrants(size.width(), size.height())
                                   : speckledQuadrants(size.width(), size.height());
        const QByteArray file = writeBmp(picture, row.layout);
        const CheckedDib checked = checkBmp(file);
        const bool compressed = row.layout.compression == BmpCompression::Rle4 ||
                                row.layout.compression == BmpCompression::Rle8;
        ASSERT_EQ(checked.decodesInParts(), !compressed);
        // Run-length rows have no fixed length, so where a row starts is known only after
        // expanding what comes before it. Asking for a part must throw and not return wrong
        // pixels.
        if (compressed) {
            EXPECT_THROW(checked.decodePart(QRect(0, 0, 2, 2)), PictureLoadError);
            continue;
        }
        const QImage whole = checked.decode();
        for (const QRect& part : parts) {
            SCOPED_TRACE(std::to_string(part.x()) + "," + std::to_string(part.y()) + " " +
                         std::to_string(part.width()) + "x" + std::to_string(part.height()));
            // The part is cut to the picture before copying, because QImage::copy would otherwise
            // return the full requested size with the outside filled in.
            EXPECT_TRUE(samePixels(checked.decodePart(part), whole.copy(part & whole.rect())));
        }
        // Column 40 lies past the 33 columns, so nothing is left after cutting. That gives a null
        // image, not an exception.
        EXPECT_TRUE(checked.decodePart(QRect(40, 0, 5, 5)).isNull());
    }
}

// A bitmap with an alpha channel decodes only whole: whether the channel is used at all
// shows only across every pixel (an unused one, all zero, leaves the picture opaque).
TEST(BmpDecoder, anAlphaChannelDecodesOnlyWhole) {
    constexpr int width = 3;
    constexpr int height = 2;
    QByteArray dib;
    // The header is 40 bytes of common fields and four masks of 4 bytes each.
    appendU32(dib, 56); // with the four masks in the header
    appendI32(dib, width);
    appendI32(dib, height);
    appendU16(dib, 1);
    appendU16(dib, 32);
    appendU32(dib, 3); // bit fields
    appendU32(dib, width * height * 4);
    // The two resolutions, the number of colours used and the number of important ones. They take
    // up their 16 bytes even when zero, or the masks would be read from the wrong place.
    for (int i = 0; i < 4; ++i) {
        appendU32(dib, 0);
    }
    // The order is fixed by the format: red, green, blue, alpha.
    for (const quint32 mask : {0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u}) {
        appendU32(dib, mask);
    }
    for (int i = 0; i < width * height; ++i) {
        appendU32(dib, 0x00FF0000); // red, alpha zero everywhere
    }
    QByteArray file("BM");
    appendU32(file, static_cast<quint32>(14 + dib.size()));
    appendU32(file, 0);
    // The pixels start after the 14-byte file header and the 56-byte header, at byte 70; there is
    // no palette.
    appendU32(file, 14 + 56);
    file += dib;
    const CheckedDib checked = checkBmp(file);
    EXPECT_FALSE(checked.decodesInParts());
    // Even a single pixel is refused: its zero alpha could mean transparent or unused, and the
    // part cannot tell which.
    EXPECT_THROW(checked.decodePart(QRect(0, 0, 1, 1)), PictureLoadError);
    const QImage whole = checked.decode();
    EXPECT_FALSE(whole.hasAlphaChannel());
    // The colour survives although its stored alpha is zero, because no pixel in the picture has
    // another alpha.
    EXPECT_EQ(whole.pixel(1, 1), red);
}

namespace {

// An 8-bit (RLE8) or 4-bit (RLE4) bitmap with the palette black, red, green, blue and the
// given compressed pixels.
QByteArray rleBitmap(int bits, int width, int height, const QByteArray& data) {
    QByteArray dib;
    appendU32(dib, 40);
    appendI32(dib, width);
    appendI32(dib, height);
    appendU16(dib, 1);
    appendU16(dib, static_cast<unsigned>(bits));
    // The compression field holds 1 for RLE8 and 2 for RLE4, and each is valid only with its own
    // depth.
    appendU32(dib, bits == 8 ? 1 : 2);
    appendU32(dib, static_cast<quint32>(data.size()));
    appendU32(dib, 0);
    appendU32(dib, 0);
    // Stating four colours keeps the palette at 16 bytes. Left at zero it would mean the full 256
    // or 16 entries, and the pixel data would be taken for palette.
    appendU32(dib, 4);
    appendU32(dib, 0);
    // Palette entries are stored as blue, green, red and a reserved byte, the reverse of the order
    // in a QRgb.
    for (QRgb colour : {black, red, green, blue}) {
        appendU8(dib, static_cast<unsigned>(qBlue(colour)));
        appendU8(dib, static_cast<unsigned>(qGreen(colour)));
        appendU8(dib, static_cast<unsigned>(qRed(colour)));
        appendU8(dib, 0);
    }
    QByteArray file("BM");
    // The file size counts the compressed data, while the pixel offset below stops before it: 14 +
    // 40 + 16 = 70.
    appendU32(file, static_cast<quint32>(14 + dib.size() + data.size()));
    appendU32(file, 0);
    appendU32(file, static_cast<quint32>(14 + dib.size()));
    return file + dib + data;
}

// Takes ints so that values above 127 can be listed without a narrowing error, and appends them
// one by one so that zeros, which are common in run-length data, do not end the array.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int value : values) {
        out.append(static_cast<char>(value));
    }
    return out;
}

// Rows from the top, one letter per pixel: k black, r red, g green, b blue.
QString rowsOf(const QImage& image) {
    QString text;
    for (int y = 0; y < image.height(); ++y) {
        if (y > 0) {
            text += '/';
        }
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // A colour outside the palette shows as '?', which no expected text contains, so it
            // fails the comparison visibly.
            text += pixel == black   ? 'k'
                    : pixel == red   ? 'r'
                    : pixel == green ? 'g'
                    : pixel == blue  ? 'b'
                                     : '?';
        }
    }
    return text;
}

struct RleCase {
    const char* name;
    int bits;
    QByteArray data;
    const char* rows;
};

} // namespace

TEST(BmpDecoder, expandsRunLengthCodes) {
    // 4 x 3 pixels; the first stored row is the bottom one. Skipped pixels take index 0.
    const RleCase cases[] = {
        {"runs and ends of line", 8, bytes({4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 1}), "bbbb/gggg/rrrr"},
        {"delta moves right and up", 8, bytes({1, 1, 0, 2, 2, 1, 1, 3, 0, 1}), "kkkk/kkkb/rkkk"},
        {"early end of line", 8, bytes({2, 1, 0, 0, 1, 2, 0, 0, 4, 3, 0, 1}), "bbbb/gkkk/rrkk"},
        {"early end of bitmap", 8, bytes({4, 1, 0, 1}), "kkkk/kkkk/rrrr"},
        {"absolute run padded to a word", 8,
         bytes({0, 3, 1, 2, 3, 0, 1, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 1}), "bbbb/gggg/rgbr"},
        {"run past the row is cut", 8, bytes({9, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 1}),
         "bbbb/gggg/rrrr"},
        {"missing end of bitmap after the last row", 8, bytes({4, 1, 0, 0, 4, 2, 0, 0, 4, 3}),
         "bbbb/gggg/rrrr"},
        {"delta past the last row", 8, bytes({4, 1, 0, 2, 0, 9, 4, 2}), "kkkk/kkkk/rrrr"},
        {"RLE4 run alternates nibbles", 4, bytes({4, 0x12, 0, 0, 3, 0x30, 0, 0, 4, 0x22, 0, 1}),
         "gggg/bkbk/rgrg"},
        {"RLE4 absolute run", 4, bytes({0, 3, 0x12, 0x30, 0, 0, 4, 0x22, 0, 0, 4, 0x33, 0, 1}),
         "bbbb/gggg/rgbk"},
    };
    // The runs that overshoot are tolerated, not refused: of nine pixels in a row of four, five
    // are dropped without spilling into the next row, and after a move nine rows up the last run
    // draws nothing.
    for (const RleCase& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rowsOf(decodeBmp(rleBitmap(row.bits, 4, 3, row.data))),
                  QString::fromLatin1(row.rows));
    }
}

TEST(BmpDecoder, runLengthDataEndingEarlyFails) {
    // In order: the data stops before the third row, a literal run of four has two bytes, a move
    // lacks its second byte, and there is no data at all. Stopping without an end code is accepted
    // only once the last row has been filled, as the missing end of bitmap above shows.
    const QByteArray cases[] = {
        bytes({4, 1, 0, 0, 4, 2}),
        bytes({0, 4, 1, 2}),
        bytes({4, 1, 0, 2, 1}),
        {},
    };
    for (const QByteArray& data : cases) {
        EXPECT_THROW(decodeBmp(rleBitmap(8, 4, 3, data)), PictureLoadError);
    }
}

TEST(BmpDecoder, indexBeyondAShortPaletteIsBlack) {
    // Index 3 in a bitmap whose palette has two entries.
    QByteArray file = writeBmp(twoColourQuadrants(2, 1), {.bits = 8, .colorsUsed = 2});
    // Two 8-bit pixels are padded to four bytes, so the single row is the last four bytes of the
    // file.
    const qsizetype pixels = file.size() - 4;
    file[pixels + 1] = 3;
    const QImage image = decodeBmp(file);
    EXPECT_EQ(image.pixel(0, 0), blue);
    // This pixel was red before its index was changed; the untouched neighbour shows that the two
    // real entries still work.
    EXPECT_EQ(image.pixel(1, 0), black);
}

TEST(BmpDecoder, pixelOffsetDecidesWherePixelsAndPaletteEnd) {
    const QImage picture = speckledQuadrants(6, 4);
    {
        SCOPED_TRACE("gap between palette and pixels");
        QByteArray file = writeBmp(picture, {.bits = 24});
        // A 24-bit file has no palette, so its pixels start at 14 + 40 = 54. The ten filler bytes
        // push them to 64, and the offset field at byte 10 is the only thing that says so.
        file.insert(54, QByteArray(10, 'x'));
        putU32(file, 10, 64);
        EXPECT_TRUE(samePixels(decodeBmp(file), picture));
    }
    {
        SCOPED_TRACE("core header with a palette shorter than 256 entries");
        QByteArray file = writeBmp(picture, {.bits = 8, .coreHeader = true});
        const qsizetype paletteStart = 14 + 12;
        // Core palette entries take 3 bytes. The first 8 of 256 stay and 744 bytes go, which works
        // as long as the picture uses no index above 7. With no count in this header, the offset
        // alone, now 26 + 24 = 50, shows how short the table is.
        file.remove(paletteStart + 8 * 3, (256 - 8) * 3);
        putU32(file, 10, static_cast<quint32>(paletteStart + 8 * 3));
        EXPECT_TRUE(samePixels(decodeBmp(file), picture));
    }
    {
        SCOPED_TRACE("offset zero means right after the palette");
        QByteArray file = writeBmp(picture, {.bits = 4});
        // With zero in the field the start has to be worked out: two headers and 16 entries of 4
        // bytes put it at 14 + 40 + 64 = 118.
        putU32(file, 10, 0);
        EXPECT_TRUE(samePixels(decodeBmp(file), picture));
    }
}

TEST(BmpDecoder, pixelOffsetInsideAColourTableOfStatedLengthStartsThePixelsAfterIt) {
    // The header says how many entries the table has and the offset points into them: the
    // pixels follow the whole table, as the common readers take them.
    const QImage picture = speckledQuadrants(6, 4);
    // offsetInsideTable is how many bytes before the table's end the offset points. With 250
    // entries the table is 1000 bytes long, and 200 bytes back is entry 200, while the colours
    // start at index 240. A decoder that cut the table at the offset would lose them, and one that
    // trusted the offset would read palette bytes as pixels.
    const struct {
        const char* name;
        BmpLayout layout;
    } cases[] = {
        {"offset right after the headers, 252 entries",
         {.bits = 8, .colorsUsed = 252, .firstIndex = 200, .offsetInsideTable = 252 * 4}},
        {"offset one entry short", {.bits = 8, .colorsUsed = 20, .offsetInsideTable = 4}},
        {"8 bits RLE8",
         {.bits = 8,
          .compression = BmpCompression::Rle8,
          .colorsUsed = 250,
          .firstIndex = 240,
          .offsetInsideTable = 200}},
        {"4 bits", {.bits = 4, .colorsUsed = 16, .firstIndex = 10, .offsetInsideTable = 44}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(samePixels(decodeBmp(writeBmp(picture, row.layout)), picture));
    }
}

TEST(BmpDecoder, pixelOffsetInsideAColourTableOfImpliedLengthKeepsTheWholeTable) {
    // With no count of entries the table is as long as the depth allows, and writers that
    // write fewer put the pixels where the offset says, over the rest of it; the colours
    // they use stand in the table behind them.
    const QImage picture = speckledQuadrants(6, 4);
    // paletteOverlap is counted back from the table's end. An overlap of 512 in 1024 bytes puts
    // the pixels at entry 128; four rows of 8 bytes cover entries 128 to 135, so colours from 200
    // lie behind them and colours from 120 before them. A new case must keep its colours clear of
    // the covered entries, or the pixels would overwrite them.
    const struct {
        const char* name;
        BmpLayout layout;
    } cases[] = {
        {"8 bits, colours behind the pixels",
         {.bits = 8, .firstIndex = 200, .paletteOverlap = 512}},
        {"8 bits, colours before the pixels",
         {.bits = 8, .firstIndex = 120, .paletteOverlap = 512}},
        {"8 bits RLE8",
         {.bits = 8,
          .compression = BmpCompression::Rle8,
          .firstIndex = 240,
          .paletteOverlap = 200}},
        {"4 bits", {.bits = 4, .firstIndex = 10, .paletteOverlap = 44}},
        {"8 bits core header",
         {.bits = 8, .coreHeader = true, .firstIndex = 220, .paletteOverlap = 300}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(samePixels(decodeBmp(writeBmp(picture, row.layout)), picture));
    }
}

TEST(BmpDecoder, colourTableCutByTheFileEndLeavesTheRestBlack) {
    // The offset points into the table after entry 0, and the file ends two entries after
    // the four pixel bytes: entry 2 is read, entry 255 lies past the end and is black.
    QByteArray file = writeBmp(twoColourQuadrants(2, 1), {.bits = 8, .paletteOverlap = 1020});
    // The table starts at 54 and the offset skips one entry of 4 bytes, so the pixels are at 58.
    // They cover entry 1, and entry 2 follows at 62.
    const qsizetype pixels = 14 + 40 + 4;
    file.truncate(pixels + 4 + 8);
    // Blue, green, red and reserved, so entry 2 becomes pure green. The length is given because
    // the bytes begin with a NUL.
    file.replace(pixels + 4, 4, QByteArray("\x00\xFF\x00\x00", 4));
    file[pixels] = 2;
    // Entry 255 would stand at 54 + 1020 = 1074, far beyond the 70 bytes that are left.
    file[pixels + 1] = static_cast<char>(255);
    const QImage image = decodeBmp(file);
    EXPECT_EQ(image.pixel(0, 0), green);
    EXPECT_EQ(image.pixel(1, 0), black);
}

TEST(BmpDecoder, lastRowMayLackItsPadding) {
    const QImage picture = speckledQuadrants(5, 3);
    const QByteArray file = writeBmp(picture, {.bits = 24});
    // Five pixels of 3 bytes are 15, padded to 16. Dropping one byte loses only padding; dropping
    // two takes a colour byte from the last stored row, which must fail.
    EXPECT_TRUE(samePixels(decodeBmp(file.chopped(1)), picture));
    EXPECT_THROW(decodeBmp(file.chopped(2)), PictureLoadError);
}

namespace {

// A valid 24-bit header for width x height with no pixels behind it.
QByteArray headerOnly(qint32 width, qint32 height) {
    QByteArray file = writeBmp(speckledQuadrants(2, 2), {.bits = 24});
    // 54 bytes are the file header and the 40-byte header. Without pixels, huge sizes can be
    // stated without building huge files.
    file.truncate(54);
    // Width and height stand at bytes 18 and 22. The cast keeps the bit pattern of a negative
    // number, so -4 is stored as FFFFFFFC and read back as -4.
    putU32(file, 18, static_cast<quint32>(width));
    putU32(file, 22, static_cast<quint32>(height));
    return file;
}

} // namespace

TEST(BmpDecoder, brokenFilesFail) {
    const QByteArray good = writeBmp(speckledQuadrants(4, 4), {.bits = 8});
    // Overwrites bytes from the offset on in a copy, so the cases do not affect each other and
    // each file differs from a valid one only where its name says.
    auto patched = [&good](qsizetype offset, std::initializer_list<int> values) {
        QByteArray file = good;
        qsizetype at = offset;
        for (int value : values) {
            file[at++] = static_cast<char>(value);
        }
        return file;
    };
    // The patched fields are the pixel offset at byte 10, the header size at 14, the depth at 28
    // and the compression at 30. Several cases sit just past a limit: 16385 is one over the
    // longest side, and 16384 x 4097 is one row over 64 x 1024 x 1024 pixels. The most negative
    // height has no positive counterpart in 32 bits, so it cannot simply be negated. Mask 0x5000
    // sets bits 12 and 14 but not 13.
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"empty", {}},
        {"not a bitmap", patched(0, {'P', 'K'})},
        {"signature B only", patched(0, {'B', 'X'})},
        {"signature M only", patched(0, {'X', 'M'})},
        {"file header only", good.first(14)},
        {"header cut short", good.first(30)},
        {"palette cut short", good.first(14 + 40 + 100)},
        {"pixels cut short", good.first(good.size() - 5)},
        {"unknown header size", patched(14, {20})},
        {"header size beyond file", patched(14, {100}).first(14 + 60)},
        {"depth 7", patched(28, {7})},
        {"RLE8 at 4 bits",
         writeBmp(speckledQuadrants(4, 4), {.bits = 4, .compression = BmpCompression::Rle4})
             .replace(30, 1, "\x01")},
        {"JPEG compression", patched(30, {4})},
        {"pixel offset inside the header", patched(10, {20, 0, 0, 0})},
        {"pixel offset past the file", patched(10, {0, 0, 1, 0})},
        {"width zero", headerOnly(0, 4)},
        {"height zero", headerOnly(4, 0)},
        {"negative width", headerOnly(-4, 4)},
        {"width beyond 16384", headerOnly(16385, 1)},
        {"top-down height beyond 16384", headerOnly(1, -16385)},
        {"most negative height", headerOnly(1, std::numeric_limits<qint32>::min())},
        {"more than 64 M pixels", headerOnly(16384, 4097)},
        {"bit field mask with a gap",
         writeBmp(speckledQuadrants(2, 2), {.bits = 16,
                                            .compression = BmpCompression::Bitfields,
                                            .redMask = 0x5000,
                                            .greenMask = 0x07E0,
                                            .blueMask = 0x001F})},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The type matters as much as the failure: any other exception, such as one from a failed
        // allocation, does not pass.
        EXPECT_THROW(decodeBmp(row.file), PictureLoadError);
    }
}
