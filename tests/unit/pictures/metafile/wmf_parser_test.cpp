// Metafile parsing: picture sizes from either header, the device context the records
// change (object table, selections, saved states), and broken files that must fail.

#include "pictures/metafile/wmf_parser.h"
#include "pictures/reading/picture_load_error.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/test_images.h"
#include "tests/support/wmf_writer.h"

#include <gtest/gtest.h>

namespace {

using namespace test_images;

// The commands of the given kind, in order.
template <typename Body> std::vector<Body> commandsOf(const WmfPicture& picture) {
    // Stays empty when the picture has no command of that kind, so callers check the size before
    // they index.
    std::vector<Body> found;
    for (const WmfCommand& command : picture.commands) {
        if (const auto* body = std::get_if<Body>(&command.body)) {
            // Copies the body, because callers often pass a temporary picture that is gone once
            // the call ends.
            found.push_back(*body);
        }
    }
    return found;
}

} // namespace

// A placeable header gives a box and its units per inch, and the size is that box at 96 pixels an
// inch: 200 x 100 units at 192 give 100 x 50. Without it the window extent is used, and a twip
// extent is divided by 15, as 1440 twips are an inch of 96 pixels. The sign of an extent and the
// order of a box's corners do not matter.
TEST(WmfParser, naturalSizeComesFromTheHeaderOrTheWindowExtent) {
    // Sizes over a limit shrink with their proportions kept. The placeable box of 64000 x 16000 is
    // scaled by 0.256 to 16384 x 4096. Plain files are held to 1024 on the longer side: 30000 x
    // 15000 twips would be 2000 x 1000 and become 1024 x 512, and the small extent 1275 x 870,
    // read as pixels, becomes 1024 x 699.
    const struct {
        const char* name;
        QByteArray file;
        // Compared exactly, so rounding counts: 4800 x 1792 twips are 320 x 119.47 and give 119,
        // while 200 x 4000 twips are 13.33 x 266.67 and give 13 x 267.
        QSize size;
    } cases[] = {
        {"placeable, 1440 units per inch", WmfWriter().placeable(0, 0, 1440, 720, 1440),
         QSize(96, 48)},
        {"placeable, negative corner", WmfWriter().placeable(-100, -50, 100, 50, 192),
         QSize(100, 50)},
        {"placeable, reversed box", WmfWriter().placeable(300, 200, 0, 0, 96), QSize(300, 200)},
        {"placeable, larger than any bitmap", WmfWriter().placeable(-32000, 0, 32000, 16000, 96),
         QSize(16384, 4096)},
        // Without the placeable header: twips unless the mapping mode says otherwise, or
        // the extent is less than an inch of twips (1440) on its longer side: pixels.
        {"plain, window extent in twips", WmfWriter().setWindowExt(4800, 1792).plain(),
         QSize(320, 119)},
        {"plain, anisotropic", WmfWriter().setMapMode(8).setWindowExt(3000, 1500).plain(),
         QSize(200, 100)},
        {"plain, flipped extent", WmfWriter().setWindowExt(3000, -1500).plain(), QSize(200, 100)},
        {"plain, first extent",
         WmfWriter().setWindowExt(3000, 1500).setWindowExt(6000, 4500).plain(), QSize(200, 100)},
        {"plain, the extent of the first drawing",
         WmfWriter()
             .setMapMode(8)
             .setWindowExt(1, 1)
             .setWindowExt(3000, 1500)
             .rectangle(0, 0, 10, 10)
             .setWindowExt(1500, 1500)
             .plain(),
         QSize(200, 100)},
        {"plain, small extent in pixels", WmfWriter().setWindowExt(396, 223).plain(),
         QSize(396, 223)},
        {"plain, small anisotropic extent, flipped",
         WmfWriter().setMapMode(8).setWindowExt(1275, -870).plain(), QSize(1024, 699)},
        {"plain, long and thin extent in twips", WmfWriter().setWindowExt(200, 4000).plain(),
         QSize(13, 267)},
        {"plain, just under an inch of twips", WmfWriter().setWindowExt(700, 1439).plain(),
         QSize(498, 1024)},
        {"plain, an inch of twips", WmfWriter().setWindowExt(720, 1440).plain(), QSize(48, 96)},
        {"plain, the last of two mapping modes: metric",
         WmfWriter().setMapMode(1).setWindowExt(1000, 500).setMapMode(4).plain(), QSize(960, 480)},
        {"plain, the last of two mapping modes: pixels",
         WmfWriter().setMapMode(4).setMapMode(1).setWindowExt(1000, 500).plain(), QSize(1000, 500)},
        {"plain, MM_TEXT is pixels", WmfWriter().setMapMode(1).setWindowExt(200, 100).plain(),
         QSize(200, 100)},
        {"plain, MM_HIMETRIC", WmfWriter().setMapMode(3).setWindowExt(2540, -1270).plain(),
         QSize(96, 48)},
        {"plain, MM_LOENGLISH", WmfWriter().setMapMode(4).setWindowExt(100, 50).plain(),
         QSize(96, 48)},
        {"plain, MM_TWIPS", WmfWriter().setMapMode(6).setWindowExt(1440, 720).plain(),
         QSize(96, 48)},
        // An ordinary large drawing, larger than any bitmap may be in pixels.
        {"plain, large vector extent", WmfWriter().setWindowExt(12711, 7299).plain(),
         QSize(847, 487)},
        {"plain, larger than the screen", WmfWriter().setWindowExt(30000, 15000).plain(),
         QSize(1024, 512)},
        {"plain, MM_TEXT larger than the screen",
         WmfWriter().setMapMode(1).setWindowExt(4800, 1792).plain(), QSize(1024, 382)},
        {"plain, one side zero, then a good extent",
         WmfWriter().setWindowExt(3000, 0).setWindowExt(0, 3000).setWindowExt(1500, 750).plain(),
         QSize(100, 50)},
        // No window extent at all: the bounding box of what it draws, in pixels.
        {"plain, no window extent", WmfWriter().rectangle(10, 20, 110, 70).plain(), QSize(100, 50)},
    };
    // Where several extents occur, the one in force at the first drawing counts, or the first good
    // one if nothing is drawn. Of several mapping modes the last counts, even when it follows the
    // extent: mode 4 is hundredths of an inch, so 1000 units are 960 pixels.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parseWmf(row.file).naturalSize, row.size);
    }
}

TEST(WmfParser, recordsBeforeOrWithoutAWindowGetThePicturesWindow) {
    // A zero-sided extent is refused, so the next good one is the picture's window, and
    // the records before it are drawn in it too.
    const WmfPicture late = parseWmf(WmfWriter()
                                         .rectangle(0, 0, 10, 10)
                                         .setWindowExt(3000, 0)
                                         .setWindowExt(1500, 750)
                                         .rectangle(0, 0, 10, 10)
                                         .plain());
    ASSERT_EQ(late.commands.size(), 2u);
    for (const WmfCommand& command : late.commands) {
        // The first rectangle was read before a good extent was known, so it can have this window
        // only if the parser fills it in afterwards.
        EXPECT_EQ(command.window.extent, QSizeF(1500, 750));
    }
    // Without any extent the window is the drawing's bounding box.
    const WmfPicture none =
        parseWmf(WmfWriter().rectangle(10, 20, 110, 70).ellipse(-10, 30, 20, 40).plain());
    ASSERT_EQ(none.commands.size(), 2u);
    // The rectangle covers x 10 to 110 and y 20 to 70, the ellipse x -10 to 20 and y 30 to 40.
    // Together that is x -10 to 110 and y 20 to 70, or 120 x 50 from (-10, 20).
    EXPECT_EQ(none.naturalSize, QSize(120, 50));
    EXPECT_EQ(none.commands[0].window.origin, QPointF(-10, 20));
    // The second command is checked here and the first above, since both must get the box of the
    // whole drawing and not just their own.
    EXPECT_EQ(none.commands[1].window.extent, QSizeF(120, 50));
}

TEST(WmfParser, textIsReadInTheFontsCharacterSet) {
    const struct {
        const char* name;
        // The number as it is stored in the font record, which decides how the bytes of later text
        // are read.
        int charset;
        // Literals such as the Shift-JIS one are split before the A because a hex escape takes in
        // every hex digit that follows: A0 and A would run together into one escape.
        QByteArray bytes;
        // A lead byte with no second byte after it becomes U+FFFD rather than being dropped or
        // read beyond the end of the text.
        QString text;
    } cases[] = {
        {"ANSI", 0, "\x80\xA5", QString::fromUtf16(u"\u20AC\u00A5")},
        {"DEFAULT", 1, "\x80", QString::fromUtf16(u"\u20AC")},
        {"EASTEUROPE", 238, "\xA5", QString::fromUtf16(u"\u0104")},
        {"RUSSIAN", 204, "\xC0", QString::fromUtf16(u"\u0410")},
        {"GREEK", 161, "\xC1", QString::fromUtf16(u"\u0391")},
        {"TURKISH", 162, "\xD0", QString::fromUtf16(u"\u011E")},
        {"HEBREW", 177, "\xE0", QString::fromUtf16(u"\u05D0")},
        {"ARABIC", 178, "\xC7", QString::fromUtf16(u"\u0627")},
        {"BALTIC", 186, "\xC0", QString::fromUtf16(u"\u0104")},
        {"SHIFTJIS", 128,
         "\x82\xA0"
         "A",
         QString::fromUtf16(u"\u3042A")},
        // The last lead byte of the first range and of the second.
        {"SHIFTJIS, lead bytes 9F and FC", 128, "\x9F\xA0\xFC\x40",
         QString::fromUtf16(u"\u6CDB\u9ADC")},
        {"GB2312", 134, "\xC4\xE3", QString::fromUtf16(u"\u4F60")},
        {"HANGUL", 129, "\xC7\xD1", QString::fromUtf16(u"\uD55C")},
        {"CHINESEBIG5", 136, "\xA4\xA4", QString::fromUtf16(u"\u4E2D")},
        {"SYMBOL", 2, "ab\xB3", QString::fromUtf16(u"\u03B1\u03B2\u2265")},
        {"a lead byte at the end", 128,
         "A"
         "\x82",
         QString::fromUtf16(u"A\uFFFD")},
    };
    // The same bytes go through both text records, TextOut and ExtTextOut, which store their text
    // differently but must decode it alike.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const WmfPicture picture =
            parseWmf(WmfWriter()
                         .createFont(-12, "Arial", 400, false, false, 0, row.charset)
                         .selectObject(0)
                         .textOut(0, 0, row.bytes)
                         .extTextOut(0, 0, row.bytes)
                         .placeable(0, 0, 50, 50, 96));
        const auto texts = commandsOf<WmfText>(picture);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, row.text);
        EXPECT_EQ(texts[1].text, row.text);
    }
    // The Symbol font's bytes are Symbol's even when the writer left the set at ANSI.
    const auto symbol = commandsOf<WmfText>(parseWmf(WmfWriter()
                                                         .createFont(-12, "Symbol")
                                                         .selectObject(0)
                                                         .textOut(0, 0, "p")
                                                         .placeable(0, 0, 50, 50, 96)));
    ASSERT_EQ(symbol.size(), 1u);
    // Read as ANSI the byte would stay the letter p; the face name alone turns it into a pi.
    EXPECT_EQ(symbol[0].text, QString::fromUtf16(u"\u03C0"));
}

TEST(WmfParser, characterDistancesFollowTheCharacters) {
    // Distances are stored per byte: a double-byte character moves by the sum of its two.
    const auto japanese =
        commandsOf<WmfText>(parseWmf(WmfWriter()
                                         .createFont(-12, "Arial", 400, false, false, 0, 128)
                                         .selectObject(0)
                                         .extTextOut(0, 0,
                                                     "\x82\xA0"
                                                     "A",
                                                     0, {}, {10, 5, 7})
                                         .placeable(0, 0, 50, 50, 96)));
    ASSERT_EQ(japanese.size(), 1u);
    // The first character takes two bytes and so the distances 10 and 5, which make 15; the A
    // takes the remaining 7.
    EXPECT_EQ(japanese[0].advances, (std::vector<int>{15, 7}));
    EXPECT_TRUE(japanese[0].verticalAdvances.empty());
    // With ETO_PDY each character has a horizontal and a vertical distance.
    const auto pairs =
        commandsOf<WmfText>(parseWmf(WmfWriter()
                                         .extTextOut(0, 0, "AB", 0x2000, {}, {10, 3, 12, -4})
                                         .placeable(0, 0, 50, 50, 96)));
    ASSERT_EQ(pairs.size(), 1u);
    // The four values alternate: 10 and 12 move the characters across.
    EXPECT_EQ(pairs[0].advances, (std::vector<int>{10, 12}));
    // The second value of each pair moves vertically and keeps its sign.
    EXPECT_EQ(pairs[0].verticalAdvances, (std::vector<int>{3, -4}));
}

TEST(WmfParser, commandsCarryTheirWindow) {
    // The window records stand between two equal rectangles, so a difference between the commands
    // can come from the window alone.
    const WmfPicture picture = parseWmf(WmfWriter()
                                            .rectangle(0, 0, 10, 10)
                                            .setWindowOrg(5, 6)
                                            .setWindowExt(50, 60)
                                            .rectangle(0, 0, 10, 10)
                                            .placeable(0, 0, 100, 200, 96));
    ASSERT_EQ(picture.commands.size(), 2u);
    // Before a window record is read, the box of the placeable header serves as the window.
    EXPECT_EQ(picture.commands[0].window.origin, QPointF(0, 0));
    EXPECT_EQ(picture.commands[0].window.extent, QSizeF(100, 200));
    // Each command keeps the window in force when it was read; a later change must not reach back
    // to the first rectangle.
    EXPECT_EQ(picture.commands[1].window.origin, QPointF(5, 6));
    EXPECT_EQ(picture.commands[1].window.extent, QSizeF(50, 60));
}

TEST(WmfParser, newObjectsTakeTheLowestFreeSlot) {
    // Slots are handed out by the parser, not named in the file, so one slot counted wrongly would
    // make later selections pick the wrong object. That is why an object that is not drawn with,
    // such as the palette, must take a slot too.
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
    const auto shapes = commandsOf<WmfShape>(picture);
    ASSERT_EQ(shapes.size(), 4u);
    // The red pen left slot 0 free and the blue one took it over, ahead of the unused slot 3.
    EXPECT_EQ(shapes[0].pen.colour, blue);
    // Green is found in slot 2 only if the palette occupied slot 1.
    EXPECT_EQ(shapes[1].pen.colour, green);
    EXPECT_EQ(shapes[2].pen.colour, green);
    // The white brush was deleted after it was selected, so the shape must hold its own copy or
    // otherwise keep it. The check comes first because the next line dereferences the brush.
    ASSERT_TRUE(shapes[3].brush);
    EXPECT_EQ(shapes[3].brush->colour, white);
}

TEST(WmfParser, selectingAFreeOrMissingSlotKeepsTheSelection) {
    // Slot 0 holds the selected red pen and slot 1 is free again after the green one is deleted.
    // Selecting 1, 99 or 65535 and deleting 4000 therefore all name slots without an object.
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
    // Green here would mean that a deleted pen can still be selected; a default pen would mean
    // that a failed selection clears the current one.
    EXPECT_EQ(shapes[0].pen.colour, red);
}

TEST(WmfParser, restoreDcReturnsToASavedState) {
    // Text colours red, green, blue are saved as states 1, 2, 3; white is current.
    const struct {
        const char* name;
        // A negative level counts back from the latest save, a positive one names a save counted
        // from 1. With three saves, -1 is the third, -2 and 2 are both the second, and -4 and 4
        // lie outside.
        int level;
        QRgb colour;
    } cases[] = {
        {"last save", -1, blue},        {"two back", -2, green},
        {"first by number", 1, red},    {"second by number", 2, green},
        {"zero is refused", 0, white},  {"beyond the stack", -4, white},
        {"number not saved", 4, white},
    };
    // In the refused rows the state must stay as it is, so the text keeps the white that was set
    // after the last save.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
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
        // The colour is taken from the state at the time of the text record, after the restore.
        EXPECT_EQ(texts[0].colour, row.colour);
    }
}

TEST(WmfParser, readsTextRecords) {
    const WmfPicture picture =
        parseWmf(WmfWriter()
                     .setTextAlign(0x18 | 0x06)
                     .textOut(3, 4, "odd")
                     .extTextOut(5, 6, "\x80 fr", 2 | 4, QRect(1, 2, 30, 10), {7, 8, 9, 10})
                     .extTextOut(7, 8, "ab")
                     .placeable(0, 0, 10, 10, 96));
    const auto texts = commandsOf<WmfText>(picture);
    ASSERT_EQ(texts.size(), 3u);
    // Three bytes of text are padded to a whole number of 16-bit words, so an odd length also
    // checks that the coordinates behind the text are found.
    EXPECT_EQ(texts[0].text, QString("odd"));
    EXPECT_EQ(texts[0].origin, QPointF(3, 4));
    // The flags 0x18 and 0x06 are kept together as one raw value.
    EXPECT_EQ(texts[0].align, 0x1E);
    EXPECT_EQ(texts[1].text, QString::fromUtf8("\u20AC fr"));
    EXPECT_EQ(texts[1].origin, QPointF(5, 6));
    // Option 2 asks for the rectangle to be filled and option 4 for the text to be clipped to it.
    // Both are set, so the one stored rectangle appears in both fields.
    EXPECT_EQ(texts[1].opaqueRect, QRectF(1, 2, 30, 10));
    EXPECT_EQ(texts[1].clipRect, QRectF(1, 2, 30, 10));
    // Byte 0x80 is a single character in the ANSI set, so four bytes give four characters and four
    // distances.
    EXPECT_EQ(texts[1].advances, (std::vector<int>{7, 8, 9, 10}));
    // The third text was written without options, so its rectangle must be absent, not empty.
    EXPECT_FALSE(texts[2].opaqueRect);
    EXPECT_TRUE(texts[2].advances.empty());
}

TEST(WmfParser, readsFontRecords) {
    const WmfPicture picture =
        parseWmf(WmfWriter()
                     .createFont(-24, "Times New Roman", 700, true, true, 900)
                     .selectObject(0)
                     .textOut(0, 0, "x")
                     .placeable(0, 0, 10, 10, 96));
    const auto texts = commandsOf<WmfText>(picture);
    ASSERT_EQ(texts.size(), 1u);
    // The sign is kept, since a negative height measures the characters and a positive one the
    // whole cell.
    EXPECT_EQ(texts[0].font.height, -24);
    EXPECT_EQ(texts[0].font.face, QString("Times New Roman"));
    EXPECT_EQ(texts[0].font.weight, 700);
    EXPECT_TRUE(texts[0].font.italic);
    EXPECT_TRUE(texts[0].font.underline);
    // Escapement is in tenths of a degree, so 900 is a quarter turn.
    EXPECT_EQ(texts[0].font.escapement, 900);
}

TEST(WmfParser, bitmapRecordsTakeTheRightPartOfTheSource) {
    // 4 x 4 quadrants: red top left, green top right, blue bottom left, white bottom right.
    const QByteArray dib = writeDib(quadrants(4, 4), {.bits = 24});
    const QByteArray topDownDib = writeDib(quadrants(4, 4), {.bits = 24, .topDown = true});
    // The source rectangle picks one quadrant, so a wrong origin shows as a wrong colour. For
    // StretchDIB, (0, 0, 2, 2) is the lower left, blue, of a bottom-up bitmap but the upper left,
    // red, of a top-down one; DIBStretchBlt and DIBBitBlt count from the top for the same
    // bottom-up bitmap.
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
        const auto images =
            commandsOf<WmfImage>(parseWmf(row.records.placeable(0, 0, 100, 100, 96)));
        ASSERT_EQ(images.size(), 1u);
        // In the last row a source of 4 x 4 starts at (-2, -2), so just its lower right 2 x 2 lies
        // on the bitmap. A source pixel covers 40 / 4 = 10 units, hence the target shrinks to 20 x
        // 20 at (20, 20).
        EXPECT_EQ(images[0].target, row.target);
        // The image holds the cut-out part alone, not the whole 4 x 4 bitmap.
        EXPECT_EQ(images[0].image.size(), QSize(2, 2));
        EXPECT_EQ(images[0].image.pixel(0, 0), row.colour);
        // Together with the opposite corner this shows that the part does not straddle two
        // quadrants.
        EXPECT_EQ(images[0].image.pixel(1, 1), row.colour);
    }
}

TEST(WmfParser, skipsUnknownRecordsBySize) {
    // The unknown record's data looks like a rectangle record; it must not be read as one.
    const QByteArray fake = WmfWriter().rectangle(1, 1, 2, 2).records();
    const WmfPicture picture = parseWmf(
        WmfWriter().recordBytes(0x0999, fake).rectangle(0, 0, 10, 20).placeable(0, 0, 50, 50, 96));
    const auto shapes = commandsOf<WmfShape>(picture);
    // A second shape would mean the parser had stepped into the unknown record instead of over it.
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].path.boundingRect(), QRectF(0, 0, 10, 20));
}

TEST(WmfParser, endsAtTheEndOfFileRecord) {
    QByteArray file = WmfWriter().rectangle(0, 0, 10, 20).placeable(0, 0, 50, 50, 96);
    // Garbage after the end-of-file record is never read.
    file += QByteArray(7, '\xFF');
    EXPECT_EQ(commandsOf<WmfShape>(parseWmf(file)).size(), 1u);
}

TEST(WmfParser, limitsTheBitmapPixelsOfOneFile) {
    // Each 5000 x 5000 bitmap is tiny as RLE8 (one end-of-bitmap code) but 25 M pixels
    // once decoded; the third passes the 64 M limit and is refused before it is decoded.
    QByteArray dib;
    // The fields of a BITMAPINFOHEADER follow in file order: header size, width, height, planes,
    // bits a pixel, compression and so on.
    appendU32(dib, 40);
    appendI32(dib, 5000);
    appendI32(dib, 5000);
    appendU16(dib, 1);
    appendU16(dib, 8);
    // Compression 1 is RLE8, which allows a bitmap of this size to be stored in a few bytes.
    appendU32(dib, 1);
    // The length of the compressed data, the two bytes appended at the end.
    appendU32(dib, 2);
    appendU32(dib, 0);
    appendU32(dib, 0);
    appendU32(dib, 1); // one palette entry
    appendU32(dib, 0);
    appendU32(dib, 0x00FFFFFF);
    dib += QByteArray("\x00\x01", 2);
    WmfWriter two;
    // Two bitmaps come to 50 million pixels, still below the limit.
    two.stretchDib(QRect(0, 0, 10, 10), QRect(0, 0, 5000, 5000), dib)
        .stretchDib(QRect(0, 0, 10, 10), QRect(0, 0, 5000, 5000), dib);
    EXPECT_NO_THROW(parseWmf(two.placeable(0, 0, 10, 10, 96)));
    // The writer keeps its records, so the next file holds both bitmaps and this brush, 75 million
    // pixels in all. Using a brush for the third shows that its bitmap counts towards the same
    // total.
    two.createPatternBrush(dib);
    EXPECT_THROW(parseWmf(two.placeable(0, 0, 10, 10, 96)), PictureLoadError);
}

namespace {

// Writes one record with whatever size it is told, true or not. The size counts 16-bit words and
// includes the three of the record's own header, so an honest rectangle with four coordinates
// would state 7.
QByteArray withRecord(quint32 words, quint16 function, const QByteArray& params) {
    QByteArray records;
    appendU32(records, words);
    appendU16(records, function);
    records += params;
    return wmfHeader(records) + records;
}

} // namespace

TEST(WmfParser, brokenFilesFail) {
    // A valid file as the base for the cut and patched rows, so that the damage is the one thing
    // wrong with them.
    const QByteArray good = WmfWriter().setWindowExt(10, 10).rectangle(0, 0, 5, 5).plain();
    // A record smaller than its own three-word header must be refused; at zero words the reader
    // would stay on the same record forever. With 2^32 - 1 words the size in bytes no longer fits
    // in 32 bits: doubled there it would wrap to 0xFFFFFFFE.
    const struct {
        const char* name;
        // Chopping two bytes off the good file leaves its closing record without a function word.
        // The damaged rectangle on its own is skipped, but then there is neither a window nor a
        // drawing to take a size from.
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
        {"no window and nothing drawn", WmfWriter().setWindowExt(0, 10).plain()},
        {"only a damaged record", withRecord(3, 0x041B, {})},
        {"no units per inch", WmfWriter().placeable(0, 0, 10, 10, 0)},
        {"empty bounding box", WmfWriter().placeable(0, 0, 0, 10, 96)},
        {"placeable header cut short", WmfWriter().placeable(0, 0, 10, 10, 96).first(16)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(parseWmf(row.file), PictureLoadError);
    }
}

TEST(WmfParser, damagedRecordsAreSkippedAndTheRestIsRead) {
    // A bitmap whose header promises 256 colours but whose record ends after two.
    QByteArray shortTable;
    // The same header layout as above, for a 2 x 2 bitmap of 8 bits without compression.
    appendU32(shortTable, 40);
    appendI32(shortTable, 2);
    appendI32(shortTable, 2);
    appendU16(shortTable, 1);
    appendU16(shortTable, 8);
    appendU32(shortTable, 0);
    appendU32(shortTable, 0);
    appendU32(shortTable, 0);
    appendU32(shortTable, 0);
    // The number of colours promised. The zero after it is another header field, so the two values
    // that follow it are the whole table and 254 entries are missing.
    appendU32(shortTable, 256);
    appendU32(shortTable, 0);
    appendU32(shortTable, 0x00FF0000);
    appendU32(shortTable, 0x0000FF00);
    // The first four bytes give a header size of 0x01010101, far more than the 40 bytes there are.
    const QByteArray brokenDib = QByteArray(40, '\x01');
    // The counts are wrong within records whose own size is right, so the next record can still be
    // found. The first row, for example, claims 40 points but carries six coordinates, enough for
    // three.
    const struct {
        const char* name;
        WmfWriter damaged;
    } cases[] = {
        {"point count beyond the record", WmfWriter().record(0x0324, {40, 0, 0, 5, 0, 5, 5})},
        {"polygon counts beyond the record", WmfWriter().record(0x0538, {9, 3, 0, 0, 5, 0})},
        {"text length beyond the record", WmfWriter().record(0x0521, {100, 0x4241, 0, 0})},
        {"negative text length", WmfWriter().record(0x0521, {-2, 0, 0})},
        {"rectangle without coordinates", WmfWriter().record(0x041B, {})},
        {"font record cut short", WmfWriter().record(0x02FB, {-12})},
        {"bitmap with a colour table shorter than its header says",
         WmfWriter().stretchDib(QRect(0, 0, 5, 5), QRect(0, 0, 2, 2), shortTable)},
        {"bitmap record with a broken bitmap",
         WmfWriter().stretchDib(QRect(0, 0, 5, 5), QRect(0, 0, 1, 1), brokenDib)},
        {"pattern brush with a broken bitmap", WmfWriter().createPatternBrush(brokenDib)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // Object 0 is a red brush, selected; a damaged object record still takes slot 1,
        // so the blue brush after it gets the next one.
        const QByteArray damaged = row.damaged.records();
        // A record starts with its size in four bytes, so bytes 4 and 5 are the function number,
        // low byte first. The casts keep a byte such as 0xFB from becoming negative where char is
        // signed.
        const int function =
            static_cast<unsigned char>(damaged[4]) | static_cast<unsigned char>(damaged[5]) << 8;
        // 0x02FB creates a font and 0x0142 a pattern brush; the other damaged records take no
        // slot.
        const bool createsObject = function == 0x02FB || function == 0x0142;
        WmfWriter first;
        first.createBrush(0, red).selectObject(0).rectangle(0, 0, 10, 10);
        WmfWriter rest;
        // If the damaged object had taken no slot, the blue brush would be in slot 1 and selecting
        // 2 would keep the red one, which the colour check below catches.
        rest.createBrush(0, blue).selectObject(createsObject ? 2 : 1).rectangle(20, 20, 30, 30);
        QByteArray records = first.records() + damaged + rest.records();
        // The parts are joined as bare records, so the end-of-file record, three words with
        // function 0, is added by hand.
        appendU32(records, 3);
        appendU16(records, 0);
        // The file header is made from the joined records, after the last one has been added.
        const WmfPicture picture = parseWmf(wmfHeader(records) + records);
        const auto shapes = commandsOf<WmfShape>(picture);
        // Just the two rectangles: a damaged record must not draw part of a shape, nor end the
        // reading early.
        ASSERT_EQ(shapes.size(), 2u);
        // The second shape is the one after the damage, at its proper place.
        EXPECT_EQ(shapes[1].path.boundingRect(), QRectF(20, 20, 10, 10));
        ASSERT_TRUE(shapes[1].brush);
        EXPECT_EQ(shapes[1].brush->colour, blue);
    }
}
