// Metafile parsing: picture sizes from either header, the device context the records
// change (object table, selections, saved states), and broken files that must fail.

#include "bmp_writer.h"
#include "pictures/picture_load_error.h"
#include "pictures/wmf_parser.h"
#include "wmf_writer.h"

#include <gtest/gtest.h>

namespace {

// QRgb is laid out as 0xAARRGGBB. The alpha byte is FF because these values are compared whole
// with the colours in the commands and with QImage::pixel(), which reports opaque pixels that way.
constexpr QRgb red = 0xFFFF0000;
constexpr QRgb green = 0xFF00FF00;
constexpr QRgb blue = 0xFF0000FF;
constexpr QRgb white = 0xFFFFFFFF;

// The commands of the given kind, in order.
template <typename Body> std::vector<Body> commandsOf(const WmfPicture& picture) {
    std::vector<Body> found;
    for (const WmfCommand& command : picture.commands) {
        // get_if gives null when the variant holds another kind of command, so those are passed
        // over while the file order of the rest is kept.
        if (const auto* body = std::get_if<Body>(&command.body)) {
            found.push_back(*body);
        }
    }
    return found;
}

// Each quarter gets its own colour, so one pixel tells which part of the bitmap a crop came from.
// With 4 x 4 pixels the halves fall at 2: x 0-1 is left, y 0-1 is top.
QImage quadrants(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            const bool top = y < height / 2;
            image.setPixel(x, y, top ? (left ? red : green) : (left ? blue : white));
        }
    }
    return image;
}

} // namespace

TEST(WmfParser, naturalSizeComesFromTheHeaderOrTheWindowExtent) {
    // Placeable sizes are units * 96 / units per inch: 1440 at 1440 per inch gives 96, and the box
    // from -100 to 100 at 192 per inch gives 200 * 96 / 192 = 100. A reversed box or a negative
    // extent counts by its absolute size. A plain file has no box, so its first window extent
    // decides and a later one does not change the size.
    const struct {
        const char* name;
        QByteArray file;
        QSize size;
    } cases[] = {
        {"placeable, 1440 units per inch", WmfWriter().placeable(0, 0, 1440, 720, 1440),
         QSize(96, 48)},
        {"placeable, negative corner", WmfWriter().placeable(-100, -50, 100, 50, 192),
         QSize(100, 50)},
        {"placeable, reversed box", WmfWriter().placeable(300, 200, 0, 0, 96), QSize(300, 200)},
        {"plain, window extent", WmfWriter().setWindowExt(200, 100).plain(), QSize(200, 100)},
        {"plain, flipped extent", WmfWriter().setWindowExt(200, -100).plain(), QSize(200, 100)},
        {"plain, first extent", WmfWriter().setWindowExt(20, 10).setWindowExt(40, 30).plain(),
         QSize(20, 10)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parseWmf(row.file).naturalSize, row.size);
    }
}

TEST(WmfParser, commandsCarryTheirWindow) {
    // The first rectangle comes before any window record and so gets the window of the placeable
    // box, 100 x 200 at the origin. The second gets the values set in between. Each command keeps
    // the window that was current at its own record, so a later change does not reach back to it.
    const WmfPicture picture = parseWmf(WmfWriter()
                                            .rectangle(0, 0, 10, 10)
                                            .setWindowOrg(5, 6)
                                            .setWindowExt(50, 60)
                                            .rectangle(0, 0, 10, 10)
                                            .placeable(0, 0, 100, 200, 96));
    // Fatal, since the lines below index the commands.
    ASSERT_EQ(picture.commands.size(), 2u);
    EXPECT_EQ(picture.commands[0].window.origin, QPointF(0, 0));
    EXPECT_EQ(picture.commands[0].window.extent, QSizeF(100, 200));
    EXPECT_EQ(picture.commands[1].window.origin, QPointF(5, 6));
    EXPECT_EQ(picture.commands[1].window.extent, QSizeF(50, 60));
}

TEST(WmfParser, newObjectsTakeTheLowestFreeSlot) {
    // Slots are reused, so a later index depends on each create and delete before it. After the
    // first three creates, slots 0, 1 and 2 are taken. Deleting 0 makes room for the blue pen
    // there, and the brush goes to 3. The palette must occupy slot 1 although nothing is drawn
    // with it, or the green pen would be found at 1 instead of 2.
    const WmfPicture picture = parseWmf(WmfWriter()
                                            .createPen(0, 1, red)   // slot 0
                                            .createPalette()        // slot 1, not drawable
                                            .createPen(0, 1, green) // slot 2
                                            .deleteObject(0)
                                            .createPen(0, 1, blue) // slot 0 again
                                            .createBrush(0, white) // slot 3
                                            .selectObject(0)
                                            .rectangle(0, 0, 1, 1)
                                            .selectObject(2)
                                            .rectangle(0, 0, 1, 1)
                                            .selectObject(1) // the palette: pen unchanged
                                            .rectangle(0, 0, 1, 1)
                                            .selectObject(3)
                                            .deleteObject(3) // deleting keeps the selection
                                            .rectangle(0, 0, 1, 1)
                                            .placeable(0, 0, 10, 10, 96));
    // The four rectangles show the state after each selection: blue from the reused slot 0, green
    // from slot 2, green again because the palette replaces no pen, then the white brush.
    const auto shapes = commandsOf<WmfShape>(picture);
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_EQ(shapes[0].pen.colour, blue);
    EXPECT_EQ(shapes[1].pen.colour, green);
    EXPECT_EQ(shapes[2].pen.colour, green);
    // The brush may be absent, so it is checked before it is dereferenced.
    ASSERT_TRUE(shapes[3].brush);
    EXPECT_EQ(shapes[3].brush->colour, white);
}

TEST(WmfParser, selectingAFreeOrMissingSlotKeepsTheSelection) {
    // Red sits in slot 0 and is selected; green took slot 1 and was deleted. Selecting the freed
    // slot 1, or 99 or 65535 which were never filled, leaves red in place, and deleting slot 4000
    // does nothing. None of these makes the parse fail.
    const WmfPicture picture = parseWmf(WmfWriter()
                                            .createPen(0, 1, red)
                                            .selectObject(0)
                                            .createPen(0, 1, green)
                                            .deleteObject(1)
                                            .selectObject(1)
                                            .selectObject(99)
                                            .selectObject(65535)
                                            .deleteObject(4000)
                                            .rectangle(0, 0, 1, 1)
                                            .placeable(0, 0, 10, 10, 96));
    const auto shapes = commandsOf<WmfShape>(picture);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].pen.colour, red);
}

TEST(WmfParser, restoreDcReturnsToASavedState) {
    // Text colours red, green, blue are saved as states 1, 2, 3; white is current.
    const struct {
        const char* name;
        // A negative level counts back from the newest save and a positive one names a save by its
        // number, starting at 1. With three saves, -2 and 2 both mean the second, green. Zero, -4
        // and 4 match no save, so the record is ignored and white stays current.
        int level;
        QRgb colour;
    } cases[] = {
        {"last save", -1, blue},        {"two back", -2, green},
        {"first by number", 1, red},    {"second by number", 2, green},
        {"zero is refused", 0, white},  {"beyond the stack", -4, white},
        {"number not saved", 4, white},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A restore leaves no command of its own. The text record after it shows which colour the
        // state holds.
        const WmfPicture picture = parseWmf(WmfWriter()
                                                .setTextColor(red)
                                                .saveDc()
                                                .setTextColor(green)
                                                .saveDc()
                                                .setTextColor(blue)
                                                .saveDc()
                                                .setTextColor(white)
                                                .restoreDc(row.level)
                                                .textOut(0, 0, "x")
                                                .placeable(0, 0, 10, 10, 96));
        const auto texts = commandsOf<WmfText>(picture);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].colour, row.colour);
    }
}

TEST(WmfParser, readsTextRecords) {
    // The odd length of the first text matters: a TextOut record pads its string to a whole 16-bit
    // word and stores the coordinates behind it, so a missed pad byte would shift the origin. The
    // second text has four characters and four advances, one for each.
    const WmfPicture picture =
        parseWmf(WmfWriter()
                     .setTextAlign(0x18 | 0x06)
                     .textOut(3, 4, "odd")
                     .extTextOut(5, 6, "\x80 fr", 2 | 4, QRect(1, 2, 30, 10), {7, 8, 9, 10})
                     .extTextOut(7, 8, "ab")
                     .placeable(0, 0, 10, 10, 96));
    const auto texts = commandsOf<WmfText>(picture);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, QString("odd"));
    EXPECT_EQ(texts[0].origin, QPointF(3, 4));
    // The align bits are kept as one combined value: 0x18 | 0x06 = 0x1E.
    EXPECT_EQ(texts[0].align, 0x1E);
    // Byte 0x80 is the euro sign in Windows-1252, so text bytes are decoded with that code page
    // and not as Latin-1 or UTF-8.
    EXPECT_EQ(texts[1].text, QString::fromUtf8("\u20AC fr"));
    EXPECT_EQ(texts[1].origin, QPointF(5, 6));
    // The options 2 | 4 make the one rectangle of the record serve both as the opaque background
    // and as the clip.
    EXPECT_EQ(texts[1].opaqueRect, QRectF(1, 2, 30, 10));
    EXPECT_EQ(texts[1].clipRect, QRectF(1, 2, 30, 10));
    EXPECT_EQ(texts[1].advances, (std::vector<int>{7, 8, 9, 10}));
    // Without options or advances in the record, the rectangle is absent and the list empty,
    // rather than filled with zeros.
    EXPECT_FALSE(texts[2].opaqueRect);
    EXPECT_TRUE(texts[2].advances.empty());
}

TEST(WmfParser, readsFontRecords) {
    // A font shows up only through the text drawn with it, so it is created in slot 0, selected,
    // and then used by one text record.
    const WmfPicture picture =
        parseWmf(WmfWriter()
                     .createFont(-24, "Times New Roman", 700, true, true, 900)
                     .selectObject(0)
                     .textOut(0, 0, "x")
                     .placeable(0, 0, 10, 10, 96));
    const auto texts = commandsOf<WmfText>(picture);
    ASSERT_EQ(texts.size(), 1u);
    // The negative height is passed on with its sign. In GDI the sign tells character height from
    // cell height, so dropping it would change the text size.
    EXPECT_EQ(texts[0].font.height, -24);
    EXPECT_EQ(texts[0].font.face, QString("Times New Roman"));
    EXPECT_EQ(texts[0].font.weight, 700);
    EXPECT_TRUE(texts[0].font.italic);
    EXPECT_TRUE(texts[0].font.underline);
    EXPECT_EQ(texts[0].font.escapement, 900);
}

TEST(WmfParser, bitmapRecordsTakeTheRightPartOfTheSource) {
    // 4 x 4 quadrants: red top left, green top right, blue bottom left, white bottom right.
    const QByteArray dib = writeDib(quadrants(4, 4), {.bits = 24});
    // The same picture stored with its top row first; only the row order in the file differs from
    // the other bitmap.
    const QByteArray topDownDib = writeDib(quadrants(4, 4), {.bits = 24, .topDown = true});
    // For StretchDIB the source (0, 0, 2, 2) is the lower left of the bottom-up bitmap, blue, but
    // the upper left of the top-down one, red. The other two records count from the top: (2, 0) is
    // green and (2, 2) is white. In the last row only 2 x 2 of the 4 x 4 source overlaps the
    // bitmap. The target scales by 40 / 4 = 10, so the 2 pixels cut off at the left and top move
    // its corner to (20, 20) and leave it 20 x 20.
    const struct {
        const char* name;
        WmfWriter records;
        QRgb colour;
        QRectF target;
    } cases[] = {
        // StretchDIBits counts the source from the lower left of a bottom-up bitmap.
        {"StretchDIB, bottom-up",
         WmfWriter().stretchDib(QRect(10, 10, 20, 20), QRect(0, 0, 2, 2), dib), blue,
         QRectF(10, 10, 20, 20)},
        {"StretchDIB, top-down",
         WmfWriter().stretchDib(QRect(10, 10, 20, 20), QRect(0, 0, 2, 2), topDownDib), red,
         QRectF(10, 10, 20, 20)},
        {"DIBStretchBlt", WmfWriter().dibStretchBlt(QRect(0, 0, 8, 8), QRect(2, 0, 2, 2), dib),
         green, QRectF(0, 0, 8, 8)},
        {"DIBBitBlt", WmfWriter().dibBitBlt(QPoint(5, 5), QRect(2, 2, 2, 2), dib), white,
         QRectF(5, 5, 2, 2)},
        {"source partly outside",
         WmfWriter().dibStretchBlt(QRect(0, 0, 40, 40), QRect(-2, -2, 4, 4), dib), red,
         QRectF(20, 20, 20, 20)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The rows hold writers without a header, so the placeable header is added here once for
        // all of them.
        const auto images =
            commandsOf<WmfImage>(parseWmf(row.records.placeable(0, 0, 100, 100, 96)));
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].target, row.target);
        // The command carries just the part of the bitmap that is drawn, so the size is that of
        // the crop and not 4 x 4.
        EXPECT_EQ(images[0].image.size(), QSize(2, 2));
        // Two opposite corners are checked: a crop shifted by one pixel would put at least one of
        // them into a neighbouring quadrant.
        EXPECT_EQ(images[0].image.pixel(0, 0), row.colour);
        EXPECT_EQ(images[0].image.pixel(1, 1), row.colour);
    }
}

TEST(WmfParser, skipsUnknownRecordsBySize) {
    // The unknown record's data looks like a rectangle record; it must not be read as one.
    const QByteArray fake = WmfWriter().rectangle(1, 1, 2, 2).records();
    // If the parser moved on by the record header alone, it would meet the fake rectangle next and
    // find two shapes. The bounding box below confirms that the one found is the real rectangle.
    const WmfPicture picture = parseWmf(
        WmfWriter().recordBytes(0x0999, fake).rectangle(0, 0, 10, 20).placeable(0, 0, 50, 50, 96));
    const auto shapes = commandsOf<WmfShape>(picture);
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].path.boundingRect(), QRectF(0, 0, 10, 20));
}

TEST(WmfParser, endsAtTheEndOfFileRecord) {
    QByteArray file = WmfWriter().rectangle(0, 0, 10, 20).placeable(0, 0, 50, 50, 96);
    // Garbage after the end-of-file record is never read.
    file += QByteArray(7, '\xFF');
    // Read as a record, the trailing bytes would claim 2^32 - 1 words, a size that brokenFilesFail
    // expects to throw. Getting one shape and no exception shows that parsing stopped before them.
    EXPECT_EQ(commandsOf<WmfShape>(parseWmf(file)).size(), 1u);
}

TEST(WmfParser, limitsTheBitmapPixelsOfOneFile) {
    // Each 5000 x 5000 bitmap is tiny as RLE8 (one end-of-bitmap code) but 25 M pixels
    // once decoded; the third passes the 64 M limit and is refused before it is decoded.
    QByteArray dib;
    // The bitmap header is written field by field: 40 bytes of header, 5000 x 5000 pixels, one
    // plane, 8 bits, compression 1 for RLE8, and 2 bytes of pixel data.
    appendU32(dib, 40);
    appendI32(dib, 5000);
    appendI32(dib, 5000);
    appendU16(dib, 1);
    appendU16(dib, 8);
    appendU32(dib, 1);
    appendU32(dib, 2);
    appendU32(dib, 0);
    appendU32(dib, 0);
    appendU32(dib, 1); // one palette entry
    appendU32(dib, 0);
    appendU32(dib, 0x00FFFFFF);
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    dib += QByteArray("\x00\x01", 2);
    WmfWriter two;
    two.stretchDib(QRect(0, 0, 10, 10), QRect(0, 0, 5000, 5000), dib)
        .stretchDib(QRect(0, 0, 10, 10), QRect(0, 0, 5000, 5000), dib);
    // Two bitmaps make 50 M pixels, still below the limit.
    EXPECT_NO_THROW(parseWmf(two.placeable(0, 0, 10, 10, 96)));
    // The writer keeps its records, so this adds a third bitmap to the two already there: 75 M
    // pixels. It is a brush this time, which shows that brushes and drawn images count against the
    // same total.
    two.createPatternBrush(dib);
    EXPECT_THROW(parseWmf(two.placeable(0, 0, 10, 10, 96)), PictureLoadError);
}

namespace {

// Builds a plain file with one record whose size field is whatever the caller claims, independent
// of the real data. The size counts 16-bit words including the 3 words of size and function, so 8
// bytes of parameters would honestly be 7.
QByteArray withRecord(quint32 words, quint16 function, const QByteArray& params) {
    QByteArray records;
    appendU32(records, words);
    appendU16(records, function);
    records += params;
    return wmfHeader(records) + records;
}

} // namespace

TEST(WmfParser, brokenFilesFail) {
    // The baseline for the rows that cut or overwrite bytes. The offsets below follow its layout:
    // 18 bytes of file header, 10 of window extent record (6 of header, 4 of data), then the
    // record under test, whose parameters start 6 bytes in.
    const QByteArray good = WmfWriter().setWindowExt(10, 10).rectangle(0, 0, 5, 5).plain();
    QByteArray pointCountLies =
        WmfWriter().setWindowExt(10, 10).polygon({{0, 0}, {5, 0}, {5, 5}}).plain();
    // Overwrites the low byte of the point count: the record claims 40 points and holds 3.
    pointCountLies[18 + 10 + 6] = 40;
    QByteArray polygonsLie =
        WmfWriter().setWindowExt(10, 10).polyPolygon({{{0, 0}, {5, 0}, {5, 5}}}).plain();
    // Two bytes further than above, because the number of polygons comes first. The first polygon
    // now claims 9 points instead of 3.
    polygonsLie[18 + 10 + 8] = 9;
    QByteArray textLies = WmfWriter().setWindowExt(10, 10).textOut(0, 0, "abc").plain();
    // The text length is the first parameter: 100 is claimed, 3 bytes are there.
    textLies[18 + 10 + 6] = 100;
    // As long as a bitmap header, but its size field reads 0x01010101, so the failure comes from
    // the content and not from missing bytes.
    const QByteArray brokenDib = QByteArray(40, '\x01');
    // The record sizes probe the walk through the file. Zero words would never move it forward,
    // two are less than a record's own 3-word header, and 2^32 - 1 words no longer fit 32 bits
    // once doubled to bytes. The negative text length -2 would be 65534 if read as unsigned. The
    // box from -32000 to 32000 has corners that fit 16 bits, yet at 96 units per inch it is 64000
    // pixels wide.
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"empty", {}},
        {"header cut short", good.first(10)},
        {"unknown type", QByteArray("\x07\x00", 2) + good.sliced(2)},
        {"header of 8 words", QByteArray("\x01\x00\x08\x00", 4) + good.sliced(4)},
        {"record of zero words", withRecord(0, 0x041B, QByteArray(8, '\0'))},
        {"record of two words", withRecord(2, 0x041B, QByteArray(8, '\0'))},
        {"record past the file", withRecord(100, 0x041B, QByteArray(8, '\0'))},
        {"record of 2^32 - 1 words", withRecord(0xFFFFFFFF, 0x041B, QByteArray(8, '\0'))},
        {"record header cut short", good.chopped(2)},
        {"rectangle without coordinates", withRecord(3, 0x041B, {})},
        {"point count beyond the record", pointCountLies},
        {"polygon counts beyond the record", polygonsLie},
        {"text length beyond the record", textLies},
        {"negative text length",
         WmfWriter().setWindowExt(10, 10).record(0x0521, {-2, 0, 0}).plain()},
        {"plain file without a window extent", WmfWriter().rectangle(0, 0, 5, 5).plain()},
        {"plain file with a zero extent only", WmfWriter().setWindowExt(0, 10).plain()},
        {"window extent beyond 16384", WmfWriter().setWindowExt(20000, 10).plain()},
        {"no units per inch", WmfWriter().placeable(0, 0, 10, 10, 0)},
        {"empty bounding box", WmfWriter().placeable(0, 0, 0, 10, 96)},
        {"bounding box beyond 16384 pixels", WmfWriter().placeable(-32000, 0, 32000, 10, 96)},
        {"placeable header cut short", WmfWriter().placeable(0, 0, 10, 10, 96).first(16)},
        {"bitmap record with a broken bitmap",
         WmfWriter()
             .stretchDib(QRect(0, 0, 5, 5), QRect(0, 0, 1, 1), brokenDib)
             .placeable(0, 0, 10, 10, 96)},
        {"pattern brush with a broken bitmap",
         WmfWriter().createPatternBrush(brokenDib).placeable(0, 0, 10, 10, 96)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A broken bitmap fails the whole file here: the parser throws instead of dropping the
        // record and returning the remaining commands.
        EXPECT_THROW(parseWmf(row.file), PictureLoadError);
    }
}
