// The device-context settings a metafile's records change, drawn by the player: palette
// colours, the clipping region, SetROP2's modes and the blits' raster operations.

#include "tests/support/bmp_writer.h"
#include "widgets/image_placement.h"
#include "wmf_test_records.h"

#include <QPainter>
#include <QTest>

using namespace wmf_test;

namespace {

// Builds metafiles record by record, plays them onto a small canvas and checks chosen pixels
// against colours worked out by hand. The _data slots assemble the files with a WmfWriter and give
// points and expected colours; the test slots draw them and mostly hand the image to
// comparePixels, which allows a small difference, while the palette test compares exactly. Record
// order matters throughout: an object is selected by the slot it got when created, and a clip,
// palette or mode acts on the records after it. Most files are wrapped by inBox and drawn at one
// unit to a pixel, so coordinates in the records can be read as pixels.
constexpr QRgb cyan = 0xFF00FFFF;
// Cyan and yellow are the complements of red and blue, which is what inverting those colours, or
// XORing them with white, gives.
constexpr QRgb yellow = 0xFFFFFF00;

// Records that paint the left half of the 100 x 100 box black, so a raster operation
// shows what it does over black (left) and over white (right).
WmfWriter halfBlack() {
    // No object is created here, so the first pen or brush a caller adds to these records gets
    // slot 0.
    WmfWriter writer;
    writer.patBlt(QRect(0, 0, 50, 100), 0x00000042); // BLACKNESS
    return writer;
}

// Stretched over the 100 x 100 box, the left column covers pixels 0 to 49 and the right one 50 to
// 99, the same halves that halfBlack paints.
QImage solidImage(QRgb left, QRgb right) {
    QImage image(2, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y) {
        image.setPixel(0, y, left);
        image.setPixel(1, y, right);
    }
    return image;
}

// A 2 x 2 bitmap of 8 bits whose colour table holds the palette indices 1 and 0 (as
// DIB_PAL_COLORS bitmaps do), its left column table entry 0, its right one entry 1.
QByteArray paletteIndexDib() {
    // The fields follow the 40-byte bitmap header in order: its size, width, height, one plane, 8
    // bits a pixel.
    QByteArray dib;
    appendU32(dib, 40);
    appendI32(dib, 2);
    appendI32(dib, 2);
    appendU16(dib, 1);
    appendU16(dib, 8);
    // Compression, image size and the two resolutions stay zero, which stands for an uncompressed
    // bitmap.
    for (int field = 0; field < 4; ++field) {
        appendU32(dib, 0);
    }
    // The count must be given: zero would mean a full table of 256 entries for 8 bits, and the
    // pixel rows would be looked for far past the end of the data.
    appendU32(dib, 2); // colours used
    appendU32(dib, 0);
    // The table holds 16-bit palette indices instead of colours, in reverse order, so that a pixel
    // value used directly as a palette index gives the wrong colour. With the palette red, green,
    // the left column goes 0 to entry 1 to green, the right one 1 to entry 0 to red.
    appendU16(dib, 1);
    appendU16(dib, 0);
    // Rows are padded to four bytes; written low byte first, the value gives the bytes 0, 1, 0, 0.
    for (int row = 0; row < 2; ++row) {
        appendU32(dib, 0x00000100); // indices 0, 1, padding
    }
    return dib;
}

// Both colours are printed as eight hexadecimal digits, alpha first, so a failure caused by alpha
// alone can be told from a wrong colour.
QString describe(QPoint at, QRgb pixel, QRgb expected) {
    return QString("at %1,%2: %3, expected %4")
        .arg(at.x())
        .arg(at.y())
        .arg(pixel, 8, 16)
        .arg(expected, 8, 16);
}

// Compares each point's pixel with the colour at the same place in the other list. A failed check
// returns from this helper only, not from the test that called it, so callers make it their last
// statement.
void comparePixels(const QImage& image, const QList<QPoint>& points, const QList<uint>& colours) {
    // Unequal lists end the comparison here, before colours[i] could run past its end.
    QCOMPARE(points.size(), colours.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QRgb pixel = image.pixel(points[i]);
        QVERIFY2(near(pixel, colours[i]), qPrintable(describe(points[i], pixel, colours[i])));
    }
}

} // namespace

// Each test but two short groups of one-off cases is driven by a _data slot, whose column names
// and types must match the QFETCH lines of its test. Colours travel as uint, the type behind QRgb,
// so that the lists fit the declared columns.
class WmfDeviceStateRenderingTest : public QObject {
    Q_OBJECT
private slots:
    void paletteIndicesTakeTheirEntries_data();
    void paletteIndicesTakeTheirEntries();
    void clipLimitsTheDrawing_data();
    void clipLimitsTheDrawing();
    void clipEdgesRoundToThePixels();
    void clipWithoutAWindowUsesThePicturesOwn_data();
    void clipWithoutAWindowUsesThePicturesOwn();
    void longClipChainsAreWorkedOut();
    void windowAndViewportRecordsMoveTheDrawing_data();
    void windowAndViewportRecordsMoveTheDrawing();
    void rop2CombinesWithTheDestination_data();
    void rop2CombinesWithTheDestination();
    void blitsCombineByTheirRasterOperation_data();
    void blitsCombineByTheirRasterOperation();
    void deviceBitmapsAndDeviceBitsAreDrawn();
    void rasterOperationsKeepATransparentTargetsBackground();
    void drawingWithoutHeaderShowsAtEveryPlacement_data();
    void drawingWithoutHeaderShowsAtEveryPlacement();
};

// A palette index in a brush, pen or bitmap has to be looked up in the selected palette. The rows
// change that palette in different ways, and expect black where an index lies past its end.
void WmfDeviceStateRenderingTest::paletteIndicesTakeTheirEntries_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<uint>>("colours");

    const QList<QRgb> redGreen{red, green};
    // Returns a fresh writer on each call, so rows can add records without touching one another.
    // Its palette has two entries, red at 0 and green at 1, and takes slot 0, so further objects
    // start at slot 1.
    const auto paletted = [&redGreen] {
        WmfWriter writer;
        writer.createPalette(redGreen).selectPalette(0).realizePalette();
        return writer;
    };
    // Object 0 is the palette; 1 a null pen.
    QTest::newRow("brush") << inBox(paletted()
                                        .createPen(nullPen, 0, 0)
                                        .selectObject(1)
                                        .createBrush(0, paletteIndex(1))
                                        .selectObject(2)
                                        .rectangle(0, 0, 100, 100))
                           << QList<QPoint>{{50, 50}} << QList<uint>{green};
    // The pen is 10 wide around y = 50, so it covers about 45 to 55; the white pixel at y = 20
    // shows that nothing but the line was painted.
    QTest::newRow("pen") << inBox(paletted()
                                      .createPen(0, 10, paletteIndex(0))
                                      .selectObject(1)
                                      .moveTo(0, 50)
                                      .lineTo(100, 50))
                         << QList<QPoint>{{50, 50}, {50, 20}} << QList<uint>{red, white};
    // The brush is created and selected while no palette has been chosen. Looking its colour up at
    // that moment would take entry 1 of the default palette instead of green.
    QTest::newRow("resolved when drawn, not when created")
        << inBox(WmfWriter()
                     .createPen(nullPen, 0, 0)
                     .selectObject(0)
                     .createBrush(0, paletteIndex(1))
                     .selectObject(1)
                     .createPalette(redGreen)
                     .selectPalette(2)
                     .rectangle(0, 0, 100, 100))
        << QList<QPoint>{{50, 50}} << QList<uint>{green};
    // The records from filledWith occupy slots 0 and 1, so the new brush is slot 2. Entry 13 of
    // the default palette is bright red.
    QTest::newRow("no palette: the default one") << inBox(filledWith(0)
                                                              .createBrush(0, paletteIndex(13))
                                                              .selectObject(2)
                                                              .rectangle(0, 0, 100, 100))
                                                 << QList<QPoint>{{50, 50}} << QList<uint>{red};
    // The high byte 2 marks a palette-relative colour; the rest is stored with blue in the upper
    // of the three bytes, so 0xFF0000 is blue. Neither entry of the palette is blue, yet blue is
    // expected: the colour is used as given, not matched to an entry.
    QTest::newRow("palette-relative RGB") << inBox(paletted()
                                                       .createPen(nullPen, 0, 0)
                                                       .selectObject(1)
                                                       .createBrush(0, ColourRef{0x02FF0000})
                                                       .selectObject(2)
                                                       .rectangle(0, 0, 100, 100))
                                          << QList<QPoint>{{50, 50}} << QList<uint>{blue};
    // Entry 1 changes from green to blue before the brush that refers to it is created.
    QTest::newRow("AnimatePalette") << inBox(paletted()
                                                 .animatePalette(1, {blue})
                                                 .createPen(nullPen, 0, 0)
                                                 .selectObject(1)
                                                 .createBrush(0, paletteIndex(1))
                                                 .selectObject(2)
                                                 .rectangle(0, 0, 100, 100))
                                    << QList<QPoint>{{50, 50}} << QList<uint>{blue};
    // Three colours are written to a palette of two: blue and yellow replace entries 0 and 1, cyan
    // has no place. Index 0 then gives blue on the left, and index 2 is still past the end and
    // gives black on the right.
    QTest::newRow("SetPaletteEntries past the end changes only what is there")
        << inBox(paletted()
                     .setPaletteEntries(0, {blue, yellow, cyan})
                     .createPen(nullPen, 0, 0)
                     .selectObject(1)
                     .createBrush(0, paletteIndex(0))
                     .selectObject(2)
                     .rectangle(0, 0, 50, 100)
                     .createBrush(0, paletteIndex(2))
                     .selectObject(3)
                     .rectangle(50, 0, 100, 100))
        << QList<QPoint>{{25, 50}, {75, 50}} << QList<uint>{blue, black};
    // The resize makes room for entry 2 first; only then does setting it to cyan take effect.
    QTest::newRow("ResizePalette") << inBox(paletted()
                                                .resizePalette(3)
                                                .setPaletteEntries(2, {cyan})
                                                .createPen(nullPen, 0, 0)
                                                .selectObject(1)
                                                .createBrush(0, paletteIndex(2))
                                                .selectObject(2)
                                                .rectangle(0, 0, 100, 100))
                                   << QList<QPoint>{{50, 50}} << QList<uint>{cyan};
    // The final 1 given to createPatternBrush says that the colour table holds palette indices.
    // The 2 x 2 pattern repeats unscaled, so even columns show its left half, green, and odd ones
    // its right half, red.
    QTest::newRow("pattern brush of palette indices")
        << inBox(paletted()
                     .createPen(nullPen, 0, 0)
                     .selectObject(1)
                     .createPatternBrush(paletteIndexDib(), 1)
                     .selectObject(2)
                     .rectangle(0, 0, 100, 100))
        << QList<QPoint>{{10, 10}, {11, 10}} << QList<uint>{green, red};
    // The same bitmap stretched: each of its columns becomes 50 pixels wide, so the points are
    // taken at the middle of each half. The final 1 again marks palette indices.
    QTest::newRow("StretchDIBits of palette indices")
        << inBox(paletted().stretchDib(QRect(0, 0, 100, 100), QRect(0, 0, 2, 2), paletteIndexDib(),
                                       0x00CC0020, 1))
        << QList<QPoint>{{25, 50}, {75, 50}} << QList<uint>{green, red};
    // Past the table: black. A palette cut from three entries to two keeps the third in
    // memory, so reading one entry too far shows blue here, not only under the sanitizer.
    QTest::newRow("index equal to the palette's length")
        << inBox(WmfWriter()
                     .createPalette({red, green, blue})
                     .selectPalette(0)
                     .resizePalette(2)
                     .createPen(nullPen, 0, 0)
                     .selectObject(1)
                     .createBrush(0, paletteIndex(2))
                     .selectObject(2)
                     .rectangle(0, 0, 100, 100))
        << QList<QPoint>{{50, 50}} << QList<uint>{black};
    // Entry 3 does not exist while the palette has three entries, so the cyan written there must
    // be dropped rather than kept for later. Growing to four then brings in a black entry 3, while
    // entry 1 is still green from the start.
    QTest::newRow("ResizePalette, then an entry past the new end")
        << inBox(paletted()
                     .resizePalette(3)
                     .setPaletteEntries(3, {cyan})
                     .resizePalette(4)
                     .createPen(nullPen, 0, 0)
                     .selectObject(1)
                     .createBrush(0, paletteIndex(3))
                     .selectObject(2)
                     .rectangle(0, 0, 50, 100)
                     .createBrush(0, paletteIndex(1))
                     .selectObject(3)
                     .rectangle(50, 0, 100, 100))
        << QList<QPoint>{{25, 50}, {75, 50}} << QList<uint>{black, green};
    // Entry 299 blue, entry 43 (299 cut to a byte) and 255 red, 256 green.
    QList<QRgb> long300(300, 0xFF808080);
    // Each wrong reading of a large index meets a colour other than the expected one: cut to a
    // byte, 299 becomes 43, red, and 256 becomes 0, grey; held at 255, both give red.
    long300[43] = red;
    long300[255] = red;
    long300[256] = green;
    long300[299] = blue;
    QTest::newRow("300 entries, indices past 255")
        << inBox(WmfWriter()
                     .createPalette(long300)
                     .selectPalette(0)
                     .createPen(nullPen, 0, 0)
                     .selectObject(1)
                     .createBrush(0, paletteIndex(299))
                     .selectObject(2)
                     .rectangle(0, 0, 50, 100)
                     .createBrush(0, paletteIndex(256))
                     .selectObject(3)
                     .rectangle(50, 0, 100, 100))
        << QList<QPoint>{{25, 50}, {75, 50}} << QList<uint>{blue, green};
    // The default palette's colours between the dark and the bright ones, in their order.
    QTest::newRow("default palette, entries 8 to 11")
        << inBox(filledWith(0)
                     .createBrush(0, paletteIndex(8))
                     .selectObject(2)
                     .rectangle(0, 0, 25, 100)
                     .createBrush(0, paletteIndex(9))
                     .selectObject(3)
                     .rectangle(25, 0, 50, 100)
                     .createBrush(0, paletteIndex(10))
                     .selectObject(4)
                     .rectangle(50, 0, 75, 100)
                     .createBrush(0, paletteIndex(11))
                     .selectObject(5)
                     .rectangle(75, 0, 100, 100))
        << QList<QPoint>{{12, 50}, {37, 50}, {62, 50}, {87, 50}}
        << QList<uint>{0xFFC0DCC0, 0xFFA6CAF0, 0xFFFFFBF0, 0xFFA0A0A4};
    // Unlike 299 this index fits in a byte, so it is the palette's real length of two that has to
    // be checked.
    QTest::newRow("index 255 on two entries") << inBox(paletted()
                                                           .createPen(nullPen, 0, 0)
                                                           .selectObject(1)
                                                           .createBrush(0, paletteIndex(255))
                                                           .selectObject(2)
                                                           .rectangle(0, 0, 100, 100))
                                              << QList<QPoint>{{50, 50}} << QList<uint>{black};
}

// Draws the 100 x 100 box at one pixel to a unit and compares without tolerance.
void WmfDeviceStateRenderingTest::paletteIndicesTakeTheirEntries() {
    QFETCH(QByteArray, file);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<uint>, colours);
    const QImage image = draw(file, QSize(100, 100));
    // The loop runs over the points, so a row must give at least as many colours as points.
    for (qsizetype i = 0; i < points.size(); ++i) {
        // Exact: neighbouring palette entries may differ by little.
        QCOMPARE(image.pixel(points[i]), colours[i]);
    }
}

// Rows combine clip records with a fill that covers the whole box, so the red area that comes out
// is the clip itself. The fill reaches from -1 to 101, which keeps its own edges outside the
// sampled area.
void WmfDeviceStateRenderingTest::clipLimitsTheDrawing_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<uint>>("colours");

    // Each file ends by filling the whole box red under the clip it set up.
    const auto fillAll = [](WmfWriter writer) { return writer.rectangle(-1, -1, 101, 101); };
    // The right and bottom edges are exclusive: from 20 to 60 the first pixel inside is 20 and the
    // last is 59, so (60, 60) stays white.
    QTest::newRow("IntersectClipRect keeps its left and top edges only")
        << inBox(fillAll(filledWith(red).intersectClipRect(20, 20, 60, 60)))
        << QList<QPoint>{{20, 20}, {59, 59}, {60, 60}, {19, 30}, {10, 10}}
        << QList<uint>{red, red, white, white, white};
    // With no clip set before, the exclusion cuts its hole out of the whole drawing area, so both
    // sides of the hole are still painted.
    QTest::newRow("ExcludeClipRect")
        << inBox(fillAll(filledWith(red).excludeClipRect(20, 20, 60, 60)))
        << QList<QPoint>{{30, 30}, {10, 10}, {70, 70}} << QList<uint>{white, red, red};
    // Wider than tall, so x and y taken for each other show.
    QTest::newRow("oblong IntersectClipRect")
        << inBox(fillAll(filledWith(red).intersectClipRect(10, 20, 80, 40)))
        << QList<QPoint>{{70, 30}, {30, 70}, {15, 25}} << QList<uint>{red, white, red};
    // With x and y exchanged the hole would span 20 to 40 across and 10 to 80 down, which turns
    // all three expected colours round: (30, 70) would be white, (70, 30) and (15, 25) red.
    QTest::newRow("oblong ExcludeClipRect")
        << inBox(fillAll(filledWith(red).excludeClipRect(10, 20, 80, 40)))
        << QList<QPoint>{{70, 30}, {30, 70}, {15, 25}} << QList<uint>{white, red, white};
    // What remains is a frame from 10 to 90 with a hole from 40 to 60. The exclusion must not
    // bring back the area outside the first rectangle, hence the points at 5 and 95.
    QTest::newRow("ExcludeClipRect inside an earlier intersection")
        << inBox(fillAll(
               filledWith(red).intersectClipRect(10, 10, 90, 90).excludeClipRect(40, 40, 60, 60)))
        << QList<QPoint>{{50, 50}, {20, 20}, {5, 5}, {95, 95}}
        << QList<uint>{white, red, white, white};
    // The rectangle is given by position and size, so it covers 10 to 39 across and 20 to 29 down.
    // Being the third object, the region is in slot 2.
    QTest::newRow("a region record of its bounds alone")
        << inBox(fillAll(
               filledWith(red).createRegionBounds(QRect(10, 20, 30, 10)).selectClipRegion(2)))
        << QList<QPoint>{{15, 25}, {35, 25}, {45, 25}, {15, 35}}
        << QList<uint>{red, red, white, white};
    // Two units across to a pixel and two pixels down to a unit: the clip from (0, 0) to
    // (20, 20) in pixels moves 20 pixels each way.
    QTest::newRow("OffsetClipRgn under unequal scales")
        << inBox(fillAll(filledWith(red)
                             .setWindowExt(50, 200)
                             .intersectClipRect(0, 0, 10, 40)
                             .offsetClipRgn(10, 40)))
        << QList<QPoint>{{30, 30}, {10, 10}, {45, 30}, {30, 45}}
        << QList<uint>{red, white, white, white};
    // Without a clip there is nothing to move: the drawing area must not turn into a rectangle
    // shifted by 30, which would leave (5, 5) white.
    QTest::newRow("OffsetClipRgn with no clip set")
        << inBox(fillAll(filledWith(red).offsetClipRgn(30, 30))) << QList<QPoint>{{5, 5}, {95, 95}}
        << QList<uint>{red, red};
    // Two separate rectangles, 10 to 29 and 50 to 89 each way. The point (40, 40) lies in the gap
    // between them, so taking only the region's bounds as the clip would paint it red.
    QTest::newRow("SelectClipRegion")
        << inBox(fillAll(filledWith(red)
                             .createRegion({QRect(10, 10, 20, 20), QRect(50, 50, 40, 40)})
                             .selectClipRegion(2)))
        << QList<QPoint>{{20, 20}, {40, 40}, {70, 70}, {95, 95}}
        << QList<uint>{red, white, red, white};
    // Selecting a region through the general object record sets the clip just as the region record
    // does.
    QTest::newRow("selecting a region as an object")
        << inBox(fillAll(filledWith(red).createRegion({QRect(10, 10, 20, 20)}).selectObject(2)))
        << QList<QPoint>{{20, 20}, {40, 40}} << QList<uint>{red, white};
    // Slot 7 holds no object. That removes the clip, so the earlier 10 x 10 rectangle no longer
    // limits the fill.
    QTest::newRow("selecting no region takes the clip away")
        << inBox(fillAll(filledWith(red).intersectClipRect(0, 0, 10, 10).selectClipRegion(7)))
        << QList<QPoint>{{5, 5}, {50, 50}} << QList<uint>{red, red};
    // The clip moves from 0 to 20 to 50 to 70; the place it left must be white, or the offset only
    // added to it.
    QTest::newRow("OffsetClipRgn")
        << inBox(fillAll(filledWith(red).intersectClipRect(0, 0, 20, 20).offsetClipRgn(50, 50)))
        << QList<QPoint>{{10, 10}, {60, 60}} << QList<uint>{white, red};
    // The two overlap from 40 to 60 only. The points (30, 30) and (70, 70) each lie in one of the
    // rectangles and must stay white.
    QTest::newRow("intersections narrow each other")
        << inBox(fillAll(
               filledWith(red).intersectClipRect(0, 0, 60, 60).intersectClipRect(40, 40, 100, 100)))
        << QList<QPoint>{{50, 50}, {30, 30}, {70, 70}} << QList<uint>{red, white, white};
    // The state is saved before the clip is made, and -1 restores the most recently saved one. The
    // red fill is held to the 20 x 20 corner, while the blue one after the restore appears at (70,
    // 70), well outside that corner.
    QTest::newRow("RestoreDC brings the clip back")
        << inBox(filledWith(red)
                     .saveDc()
                     .intersectClipRect(0, 0, 20, 20)
                     .rectangle(0, 0, 100, 100)
                     .restoreDc(-1)
                     .createBrush(0, blue)
                     .selectObject(2)
                     .rectangle(50, 50, 90, 90))
        << QList<QPoint>{{10, 10}, {30, 30}, {70, 70}} << QList<uint>{red, white, blue};
    // The clip is set in the logical units of the window of its time.
    QTest::newRow("clip under a scaled window")
        << inBox(fillAll(filledWith(red).setWindowOrg(0, 0).setWindowExt(50, 50).intersectClipRect(
               0, 0, 10, 10)))
        << QList<QPoint>{{15, 15}, {25, 25}} << QList<uint>{red, white};
}

// Shared by all the clip rows; at 100 x 100 pixels the box has one pixel to a unit.
void WmfDeviceStateRenderingTest::clipLimitsTheDrawing() {
    QFETCH(QByteArray, file);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<uint>, colours);
    comparePixels(draw(file, QSize(100, 100)), points, colours);
}

void WmfDeviceStateRenderingTest::clipEdgesRoundToThePixels() {
    // At 1.5 pixels a unit the clip from 11 to 61 covers 16.5 to 91.5: its edges round to
    // 17 and 92, so pixels 17 to 91 are inside.
    const QImage image =
        draw(inBox(filledWith(red).intersectClipRect(11, 11, 61, 61).rectangle(-1, -1, 101, 101)),
             QSize(150, 150));
    // Each of the four edges is checked by the pixels on either side of it. The first four points
    // run across at y = 40, the last four down at x = 40, a line that lies inside the clip in the
    // other direction.
    comparePixels(image,
                  {{16, 40}, {17, 40}, {91, 40}, {92, 40}, {40, 16}, {40, 17}, {40, 91}, {40, 92}},
                  {white, red, red, white, white, red, red, white});
}

// The files end in plain() instead of going through inBox, so the picture's extent has to come
// from its own records.
void WmfDeviceStateRenderingTest::clipWithoutAWindowUsesThePicturesOwn_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<uint>>("colours");
    // Without a placeable header or a window extent the picture is the 70 x 70 units it
    // draws, from (10, 10); a clip made then is in those units too.
    QTest::newRow("clip around the drawing")
        << filledWith(red).intersectClipRect(5, 5, 90, 90).rectangle(10, 10, 80, 80).plain()
        << QList<QPoint>{{5, 5}, {35, 35}, {64, 64}} << QList<uint>{red, red, red};
    // The clip's right edge at 45 is 35 units from the drawing's left edge at 10, which becomes
    // pixel 0. Pixel 34 is therefore the last red one.
    QTest::newRow("clip over its left part")
        << filledWith(red).intersectClipRect(5, 5, 45, 90).rectangle(10, 10, 80, 80).plain()
        << QList<QPoint>{{10, 30}, {34, 30}, {35, 30}, {50, 30}}
        << QList<uint>{red, red, white, white};
    // A window extent set after the clip is the one the clip was made in.
    QTest::newRow("clip before the first window extent")
        << filledWith(red)
               .intersectClipRect(0, 0, 35, 70)
               .setWindowExt(70, 70)
               .rectangle(-1, -1, 71, 71)
               .plain()
        << QList<QPoint>{{10, 30}, {34, 30}, {35, 30}, {50, 30}}
        << QList<uint>{red, red, white, white};
}

// A 70 x 70 canvas gives the 70-unit pictures one pixel to a unit; another size would move the
// clip edge away from the sampled pixels 34 and 35.
void WmfDeviceStateRenderingTest::clipWithoutAWindowUsesThePicturesOwn() {
    QFETCH(QByteArray, file);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<uint>, colours);
    comparePixels(draw(file, QSize(70, 70)), points, colours);
}

// Window records choose which logical units are shown, viewport records where they land on the
// target, so equal changes to the two move or scale the drawing in opposite directions.
void WmfDeviceStateRenderingTest::windowAndViewportRecordsMoveTheDrawing_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<uint>>("colours");
    const QSize box(100, 100);
    // The 100 x 100 box at one unit to a pixel; each file fills a red square.
    QTest::newRow("OffsetWindowOrg")
        << inBox(filledWith(red).setWindowOrg(10, 0).offsetWindowOrg(10, 10).rectangle(20, 10, 40,
                                                                                       30))
        << box << QList<QPoint>{{5, 5}, {15, 15}, {25, 15}, {15, 25}}
        << QList<uint>{red, red, white, white};
    // The window grows to 100 * 2 / 1 = 200 units across and 100 * 4 / 1 = 400 down, so the
    // 100-unit square shrinks to 50 x 25 pixels. The points lie inside it, right of it and below
    // it.
    QTest::newRow("ScaleWindowExt, x and y apart")
        << inBox(filledWith(red).scaleWindowExt(2, 1, 4, 1).rectangle(0, 0, 100, 100)) << box
        << QList<QPoint>{{45, 20}, {55, 20}, {45, 30}} << QList<uint>{red, white, white};
    // The 20-unit square lands at 30 to 50 across and 40 to 60 down. The white points lie to its
    // left, above it and to its right.
    QTest::newRow("OffsetViewportOrg")
        << inBox(filledWith(red).offsetViewportOrg(30, 40).rectangle(0, 0, 20, 20)) << box
        << QList<QPoint>{{40, 50}, {25, 50}, {40, 35}, {55, 50}}
        << QList<uint>{red, white, white, white};
    // The offset adds to the origin already set: 10 + 10 and 5 + 15 put the square at 20 to 30
    // both ways.
    QTest::newRow("SetViewportOrg, then an offset from it")
        << inBox(filledWith(red).setViewportOrg(10, 5).offsetViewportOrg(10, 15).rectangle(0, 0, 10,
                                                                                           10))
        << box << QList<QPoint>{{25, 25}, {15, 25}, {25, 15}} << QList<uint>{red, white, white};
    // The factors are 1/2 across and 1/4 down, so the square again covers 50 x 25 pixels:
    // shrinking the viewport does what enlarging the window did above.
    QTest::newRow("ScaleViewportExt, x and y apart")
        << inBox(filledWith(red).scaleViewportExt(1, 2, 1, 4).rectangle(0, 0, 100, 100)) << box
        << QList<QPoint>{{45, 20}, {55, 20}, {45, 30}} << QList<uint>{red, white, white};
    // A viewport origin is in pixels of the picture at its natural size, so a larger
    // target moves it as far in proportion.
    QTest::newRow("viewport origin at twice the size")
        << inBox(filledWith(red).offsetViewportOrg(30, 40).rectangle(0, 0, 20, 20))
        << QSize(200, 200) << QList<QPoint>{{80, 100}, {55, 100}, {80, 75}}
        << QList<uint>{red, white, white};
    // A clip set under a moved viewport stays where it was set.
    QTest::newRow("clip under a moved viewport")
        << inBox(filledWith(red)
                     .offsetViewportOrg(50, 50)
                     .intersectClipRect(0, 0, 20, 20)
                     .offsetViewportOrg(-50, -50)
                     .rectangle(-1, -1, 101, 101))
        << box << QList<QPoint>{{60, 60}, {40, 40}, {10, 10}} << QList<uint>{red, white, white};
}

// The canvas size comes from the row, as one row draws at twice the natural size.
void WmfDeviceStateRenderingTest::windowAndViewportRecordsMoveTheDrawing() {
    QFETCH(QByteArray, file);
    QFETCH(QSize, canvas);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<uint>, colours);
    comparePixels(draw(file, canvas), points, colours);
}

void WmfDeviceStateRenderingTest::longClipChainsAreWorkedOut() {
    // Each change of the clip builds on the one before; a file of many changes must not
    // exhaust the stack when its clip is worked out.
    WmfWriter records = filledWith(red);
    // Makes 200000 changes that leave the clip as it is: the offset is zero and the rectangle is
    // the same each time. The result is still 0 to 60, which is why 30 is red and 70 white.
    for (int i = 0; i < 100000; ++i) {
        records.offsetClipRgn(0, 0);
        records.intersectClipRect(0, 0, 60, 60);
    }
    // The fill comes last, so it is drawn under the full chain of changes.
    records.rectangle(-1, -1, 101, 101);
    const QImage image = draw(inBox(records), QSize(100, 100));
    comparePixels(image, {{30, 30}, {70, 70}}, {red, white});
}

// The pen and brush are red. A row gives the mode's number and the colour it should leave on the
// black half and on the white half, worked out bit by bit for each channel.
void WmfDeviceStateRenderingTest::rop2CombinesWithTheDestination_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<uint>("overBlack");
    QTest::addColumn<uint>("overWhite");
    QTest::newRow("R2_COPYPEN") << 13 << uint(red) << uint(red);
    QTest::newRow("R2_NOT") << 6 << uint(white) << uint(black);
    // Red XOR black is red; red XOR white is 0xFF0000 ^ 0xFFFFFF = 0x00FFFF, cyan.
    QTest::newRow("R2_XORPEN") << 7 << uint(red) << uint(cyan);
    // The inverse of the XOR result, so the two colours of the row above change places.
    QTest::newRow("R2_NOTXORPEN") << 10 << uint(cyan) << uint(red);
    // AND keeps only bits set in both: black wipes the red out, white lets it through. The OR of
    // the next row does the reverse, red over black and white over white.
    QTest::newRow("R2_MASKPEN") << 9 << uint(black) << uint(red);
    QTest::newRow("R2_MERGEPEN") << 15 << uint(red) << uint(white);
    // The inverted pen colour is written whatever lies below, so both halves turn cyan.
    QTest::newRow("R2_NOTCOPYPEN") << 4 << uint(cyan) << uint(cyan);
    QTest::newRow("R2_NOP") << 11 << uint(black) << uint(white);
    QTest::newRow("R2_BLACK") << 1 << uint(black) << uint(black);
    QTest::newRow("R2_WHITE") << 16 << uint(white) << uint(white);
}

// Runs a mode through both ways of drawing, a brush fill and a pen line, on the half black, half
// white box.
void WmfDeviceStateRenderingTest::rop2CombinesWithTheDestination() {
    QFETCH(int, mode);
    QFETCH(uint, overBlack);
    QFETCH(uint, overWhite);
    // A red fill over the top half, a red line of width 10 along y = 75: both by the mode.
    WmfWriter records = halfBlack();
    // The null pen keeps an outline from being combined with the destination on top of the fill.
    // The mode is set before either shape is drawn; the pen created later, in slot 2, draws by it
    // as well.
    records.createPen(nullPen, 0, 0)
        .selectObject(0)
        .createBrush(0, red)
        .selectObject(1)
        .setRop2(mode)
        .rectangle(0, 0, 101, 50)
        .createPen(0, 10, red)
        .selectObject(2)
        .moveTo(0, 75)
        .lineTo(100, 75);
    const QImage image = draw(inBox(records), QSize(100, 100));
    // The fill ends at y = 50 and the line covers about 70 to 80, so the two do not meet. The
    // first two points test the fill, the last two the line, each over black and then over white.
    comparePixels(image, {{25, 25}, {75, 25}, {25, 75}, {75, 75}},
                  {overBlack, overWhite, overBlack, overWhite});
}

// Source rows blit a bitmap, pattern rows paint a blue brush, and both are judged by the colours
// left at the middle of the left and right halves.
void WmfDeviceStateRenderingTest::blitsCombineByTheirRasterOperation_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<uint>("overBlack");
    QTest::addColumn<uint>("overWhite");

    // One red source serves all the rows built by blit, so differences between them come from the
    // operation and the destination alone.
    const QByteArray redDib = writeDib(solidImage(red, red), {.bits = 24});
    const auto blit = [&redDib](quint32 rop) {
        return inBox(halfBlack().stretchDib(QRect(0, 0, 100, 100), QRect(0, 0, 2, 2), redDib, rop));
    };
    // halfBlack creates no objects, so the blue brush is slot 0.
    const auto patBlt = [](quint32 rop) {
        return inBox(
            halfBlack().createBrush(0, blue).selectObject(0).patBlt(QRect(0, 0, 100, 100), rop));
    };
    // Bits 16 to 23 of the code are a truth table, indexed by 4 for a pattern bit, 2 for a source
    // bit and 1 for a destination bit. SRCCOPY's 0xCC has bits 2, 3, 6 and 7 set, just the cases
    // where the source bit is 1.
    QTest::newRow("SRCCOPY") << blit(0x00CC0020) << uint(red) << uint(red);
    // Source OR destination: red over black stays red, over white everything is white.
    QTest::newRow("SRCPAINT") << blit(0x00EE0086) << uint(red) << uint(white);
    // Source AND destination: over black nothing is left, over white the red source is.
    QTest::newRow("SRCAND") << blit(0x008800C6) << uint(black) << uint(red);
    // Source XOR destination: over white the red source becomes its complement, cyan.
    QTest::newRow("SRCINVERT") << blit(0x00660046) << uint(red) << uint(cyan);
    QTest::newRow("NOTSRCCOPY") << blit(0x00330008) << uint(cyan) << uint(cyan);
    // The mask half of a transparent blit: the destination where the source is black.
    QTest::newRow("0x220326") << blit(0x00220326) << uint(black) << uint(cyan);
    QTest::newRow("PATCOPY") << patBlt(0x00F00021) << uint(blue) << uint(blue);
    // Brush XOR destination: blue over black stays blue, and 0x0000FF ^ 0xFFFFFF = 0xFFFF00,
    // yellow, over white.
    QTest::newRow("PATINVERT") << patBlt(0x005A0049) << uint(blue) << uint(yellow);
    // Only the destination counts here; the selected blue brush must leave no trace.
    QTest::newRow("DSTINVERT") << patBlt(0x00550009) << uint(white) << uint(black);
    QTest::newRow("BLACKNESS") << patBlt(0x00000042) << uint(black) << uint(black);
    QTest::newRow("WHITENESS") << patBlt(0x00FF0062) << uint(white) << uint(white);
    // The record carries the red bitmap, but 0xF0 depends on the pattern alone, so no red may
    // appear.
    QTest::newRow("a bitmap record that only paints its brush")
        << inBox(halfBlack().createBrush(0, blue).selectObject(0).stretchDib(
               QRect(0, 0, 100, 100), QRect(0, 0, 2, 2), redDib, 0x00F00021))
        << uint(blue) << uint(blue);
    // Source AND brush, with the destination ignored: the white left column lets the blue brush
    // through, the black right one gives black. The black half below plays no part in the result.
    QTest::newRow("MERGECOPY") << inBox(halfBlack().createBrush(0, blue).selectObject(0).stretchDib(
                                      QRect(0, 0, 100, 100), QRect(0, 0, 2, 2),
                                      writeDib(solidImage(white, black), {.bits = 24}), 0x00C000CA))
                               << uint(blue) << uint(black);

    // Transparent bitmaps: the mask (black where the picture is, white around it) ANDed,
    // then the picture (black around it) ORed, leave the background around the picture.
    const QByteArray mask = writeDib(solidImage(black, white), {.bits = 24});
    // Black around the picture matters: ORed with the background it changes nothing.
    const QByteArray picture = writeDib(solidImage(red, black), {.bits = 24});
    // These files start on the white canvas, not on halfBlack, so the two columns now stand for
    // the left and right halves of the mask. Left: white AND black is black, OR red is red. Right:
    // white AND white is white, OR black is still white.
    QTest::newRow("mask pair: SRCAND then SRCPAINT")
        << inBox(WmfWriter()
                     .stretchDib(QRect(0, 0, 100, 100), QRect(0, 0, 2, 2), mask, 0x008800C6)
                     .stretchDib(QRect(0, 0, 100, 100), QRect(0, 0, 2, 2), picture, 0x00EE0086))
        << uint(red) << uint(white);
    // A monochrome-style mask painting the brush where it is black (0xB8) or white (0xE2),
    // the destination showing elsewhere.
    QTest::newRow("brush through the mask's black")
        << inBox(WmfWriter().createBrush(0, blue).selectObject(0).stretchDib(
               QRect(0, 0, 100, 100), QRect(0, 0, 2, 2), mask, 0x00B8074A))
        << uint(blue) << uint(white);
    // In 0xE2 the cases with a source bit of 0 follow the destination and those with 1 follow the
    // pattern. The mask's black left half thus keeps the white canvas and its white right half
    // takes the blue brush, the reverse of 0xB8.
    QTest::newRow("brush through the mask's white")
        << inBox(WmfWriter().createBrush(0, blue).selectObject(0).stretchDib(
               QRect(0, 0, 100, 100), QRect(0, 0, 2, 2), mask, 0x00E20746))
        << uint(white) << uint(blue);
}

// The points are the middles of the two halves, away from the border at x = 50.
void WmfDeviceStateRenderingTest::blitsCombineByTheirRasterOperation() {
    QFETCH(QByteArray, file);
    QFETCH(uint, overBlack);
    QFETCH(uint, overWhite);
    const QImage image = draw(file, QSize(100, 100));
    comparePixels(image, {{25, 50}, {75, 50}}, {overBlack, overWhite});
}

void WmfDeviceStateRenderingTest::deviceBitmapsAndDeviceBitsAreDrawn() {
    // A monochrome bitmap takes the text colour for its 0 bits and the background colour
    // for its 1 bits; a 24-bit one its own colours; SetDIBitsToDevice copies one to one.
    const QImage twoByTwo = solidImage(black, white);
    // The last argument of the two blits is the bits per pixel. The final record takes a source
    // one pixel wide and two high starting at x = 1, so only the cyan right column may be copied.
    const QByteArray file =
        inBox(WmfWriter()
                  .setTextColor(red)
                  .setBkColor(blue)
                  .stretchBlt(QRect(0, 0, 100, 50), QRect(0, 0, 2, 2), twoByTwo, 1)
                  .bitBlt(QPoint(10, 60), QRect(0, 0, 2, 2), solidImage(green, yellow), 24)
                  .setDiBitsToDevice(QPoint(50, 60), QRect(1, 0, 1, 2),
                                     writeDib(solidImage(red, cyan), {.bits = 24})));
    // The first two points are the stretched halves in the text and background colours. The points
    // at (12, 60), (51, 60) and (50, 62) lie just past the small copies and must be white, which
    // shows that those were not stretched.
    comparePixels(draw(file, QSize(100, 100)),
                  {{25, 25}, {75, 25}, {10, 60}, {11, 61}, {12, 60}, {50, 60}, {51, 60}, {50, 62}},
                  {red, blue, green, yellow, white, cyan, white, white});
}

void WmfDeviceStateRenderingTest::rasterOperationsKeepATransparentTargetsBackground() {
    // The picture pane draws into a transparent pixmap, which raster operations would read
    // as black: a transparent bitmap's surroundings must stay transparent, and what the
    // picture paints must come out as over white.
    const QByteArray mask = writeDib(solidImage(black, white), {.bits = 24});
    // Red on the left where the mask is black, and black on the right where the mask is white, as
    // the AND and OR pair needs.
    const QByteArray picture = writeDib(solidImage(red, black), {.bits = 24});
    const QByteArray file =
        inBox(WmfWriter()
                  .stretchDib(QRect(0, 0, 100, 50), QRect(0, 0, 2, 2), mask, 0x008800C6)
                  .stretchDib(QRect(0, 0, 100, 50), QRect(0, 0, 2, 2), picture, 0x00EE0086)
                  .createPen(nullPen, 0, 0)
                  .selectObject(0)
                  .createBrush(0, red)
                  .selectObject(1)
                  .setRop2(7) // R2_XORPEN
                  .rectangle(0, 50, 50, 101));
    // Drawn directly here, not through a helper, since the test needs a transparent canvas.
    const auto graphic = decodePicture(PictureKind::Metafile, file);
    // At a ratio of 2 the same 100 x 100 drawing covers 200 x 200 pixels, so anything the drawing
    // buffers on the way has to fit both sizes.
    for (const qreal ratio : {1.0, 2.0}) {
        QImage canvas(QSize(100, 100) * ratio, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::transparent);
        {
            // The inner block ends the painter before the canvas is read.
            QPainter painter(&canvas);
            graphic->draw(painter, QRectF(0, 0, 100, 100));
        }
        // Turns drawing coordinates into canvas pixels: at a ratio of 2, (25, 75) is read at (50,
        // 150).
        const auto at = [&canvas, ratio](int x, int y) {
            return canvas.pixel(QPoint(x, y) * ratio);
        };
        // The mask pair left red where its picture is, fully opaque.
        QCOMPARE(at(25, 25), red);
        // Only alpha is compared here, as the colour of a fully transparent pixel means nothing.
        QCOMPARE(qAlpha(at(75, 25)), 0);
        // Red XOR white is cyan; red here would mean that the empty canvas had been read as black.
        QCOMPARE(at(25, 75), cyan);
        // No record paints the lower right quarter, so it must not be filled with the white that
        // the operations work against.
        QCOMPARE(qAlpha(at(75, 75)), 0);
    }
}

// None of the files has a placeable header. They differ in what they tell about their size: a
// window larger than the drawing, a window just as large, or no window at all.
void WmfDeviceStateRenderingTest::drawingWithoutHeaderShowsAtEveryPlacement_data() {
    QTest::addColumn<QByteArray>("file");
    // A drawing in the middle of a large window, as word processors write them.
    QTest::newRow("twips window") << filledWith(red)
                                         .setMapMode(8)
                                         .setWindowOrg(0, 0)
                                         .setWindowExt(4800, 1792)
                                         .ellipse(1200, 400, 3600, 1400)
                                         .plain();
    QTest::newRow("large vector extent, an ellipse filling it")
        << filledWith(red).setWindowExt(12711, 7299).ellipse(0, 0, 12711, 7299).plain();
    // The drawing is 300 x 200 units but starts at 5000, so its place has to be found from its
    // bounds; measured from the origin it would be a speck in a corner.
    QTest::newRow("no window at all") << filledWith(red).rectangle(5000, 5000, 5300, 5200).plain();
}

// Checks only that something of the drawing is visible, whatever its exact shape or position in
// the pane.
void WmfDeviceStateRenderingTest::drawingWithoutHeaderShowsAtEveryPlacement() {
    QFETCH(QByteArray, file);
    const auto graphic = decodePicture(PictureKind::Metafile, file);
    // The picture pane's image area.
    const QSize pane(103, 167);
    // The value 0 leaves both flags of placeGraphic off, 1 sets the first and 2 the second; they
    // are not tried together.
    for (int placement = 0; placement < 3; ++placement) {
        const QRect place =
            placeGraphic(pane, graphic->naturalSize(), placement == 1, placement == 2);
        // The canvas is the whole pane, while the drawing goes into the rectangle worked out for
        // it.
        const QImage image = render(*graphic, pane, QRectF(place));
        // The message names the placement, as a failing row would otherwise not tell which of the
        // three came out empty.
        QVERIFY2(!inkBounds(image).isEmpty(), qPrintable(QString("placement %1").arg(placement)));
    }
}

QTEST_MAIN(WmfDeviceStateRenderingTest)
#include "wmf_device_state_rendering_test.moc"
