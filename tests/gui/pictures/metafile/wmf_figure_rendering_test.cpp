// Metafile figures, brushes, pens and bitmaps drawn by the player at known places, and
// the logical window mapped onto targets of other sizes.

#include "tests/support/bmp_writer.h"
#include "tests/support/test_images.h"
#include "wmf_test_records.h"

#include <QTest>

using namespace wmf_test;

// Builds small metafiles in memory, paints them onto an image through draw() and checks single
// pixels or the bounds of the painted area. Apart from the RestoreDC test, the tests are table
// driven: Qt Test runs the slot ending in _data first, then the slot of the same name once per
// row. QFETCH finds the columns by name and type, so both slots must agree on them. The tests
// share no state, since each row carries or builds its own file.
class WmfFigureRenderingTest : public QObject {
    Q_OBJECT
private slots:
    void regionsPixelsAndFloodsArePainted_data();
    void regionsPixelsAndFloodsArePainted();
    void figuresLandInPlace_data();
    void figuresLandInPlace();
    void hatchesRunTheirWay_data();
    void hatchesRunTheirWay();
    void hatchesKeepTheirSpacing_data();
    void hatchesKeepTheirSpacing();
    void windowMapsOntoTheTarget_data();
    void windowMapsOntoTheTarget();
    void restoreDcReturnsToTheSavedPosition();
};

// Points and colours are parallel lists: the pixel at points[i] must have colours[i]. Rows pair a
// point inside the figure with points that a likely mistake would paint or leave bare.
void WmfFigureRenderingTest::figuresLandInPlace_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<uint>>("colours");

    const QByteArray dib = writeDib(test_images::quadrants(4, 4, black), {.bits = 24});
    // QImage leaves new pixels uninitialised, so all four must be set. Red lies where x + y is
    // even, blue where it is odd.
    QImage checker(2, 2, QImage::Format_RGB32);
    checker.setPixel(0, 0, red);
    checker.setPixel(1, 1, red);
    checker.setPixel(1, 0, blue);
    checker.setPixel(0, 1, blue);
    QImage halves(2, 1, QImage::Format_RGB32);
    halves.setPixel(0, 0, black);
    halves.setPixel(1, 0, white);

    // The record takes edges, not a size: x from 10 to 50, y from 10 to 40. Read as a height, the
    // 40 would reach down to y 50 and turn (30, 45) red.
    QTest::newRow("rectangle") << inBox(filledWith(red).rectangle(10, 10, 50, 40))
                               << QList<QPoint>{{30, 25}, {60, 25}, {30, 45}, {5, 5}}
                               << QList<uint>{red, white, white, white};
    // (50, 3) is just inside the top of the circle, while (5, 5) is about 64 from the centre and
    // so beyond the radius of 50.
    QTest::newRow("ellipse") << inBox(filledWith(green).ellipse(0, 0, 100, 100))
                             << QList<QPoint>{{50, 50}, {50, 3}, {5, 5}, {95, 95}}
                             << QList<uint>{green, green, white, white};
    // The long side is the line x + y = 100, so (20, 20) is inside with a sum of 40 and (80, 80)
    // outside with 160.
    QTest::newRow("polygon") << inBox(filledWith(blue).polygon({{0, 0}, {100, 0}, {0, 100}}))
                             << QList<QPoint>{{20, 20}, {80, 80}} << QList<uint>{blue, white};
    // Both squares run in the same direction, so the inner area has a winding number of 2: even, a
    // hole in alternate mode, but not zero, so filled in winding mode. With one square reversed
    // the number would be 0 and the two rows below could not differ.
    const QList<QList<QPoint>> nested{{{10, 10}, {90, 10}, {90, 90}, {10, 90}},
                                      {{30, 30}, {70, 30}, {70, 70}, {30, 70}}};
    // No fill mode record is written, so this row also pins alternate as the default.
    QTest::newRow("poly-polygon, alternate")
        << inBox(filledWith(red).polyPolygon(nested)) << QList<QPoint>{{20, 20}, {50, 50}}
        << QList<uint>{red, white};
    QTest::newRow("poly-polygon, winding")
        << inBox(filledWith(red).setPolyFillMode(2).polyPolygon(nested))
        << QList<QPoint>{{20, 20}, {50, 50}} << QList<uint>{red, red};
    // A corner ellipse of 40 by 40 has a radius of 20 around (20, 20). (2, 2) is about 25 from
    // that centre and stays white, while (50, 2) lies under the straight part of the top edge.
    QTest::newRow("round rectangle")
        << inBox(filledWith(red).roundRect(0, 0, 100, 100, 40, 40))
        << QList<QPoint>{{2, 2}, {50, 2}, {50, 50}} << QList<uint>{white, red, red};
    // Counterclockwise from three o'clock to twelve o'clock: the upper right quarter.
    QTest::newRow("pie") << inBox(filledWith(green).arc(0x081A, 0, 0, 100, 100, {100, 50}, {50, 0}))
                         << QList<QPoint>{{75, 25}, {25, 25}, {75, 75}, {25, 75}}
                         << QList<uint>{green, white, white, white};
    // The chord cuts along x - y = 50. (80, 20) gives 60 and lies in the segment; (60, 40) gives
    // 20 and stays white, though a pie with the same end points would fill it.
    QTest::newRow("chord") << inBox(
                                  filledWith(green).arc(0x0830, 0, 0, 100, 100, {100, 50}, {50, 0}))
                           << QList<QPoint>{{80, 20}, {60, 40}} << QList<uint>{green, white};
    // (85, 15) and (15, 85) are both about 49.5 from the centre, within the 5 wide stroke, but
    // only the first is on the quarter drawn. (75, 25) would turn red if the arc were filled with
    // the selected brush.
    QTest::newRow("arc is only drawn")
        << inBox(WmfWriter()
                     .createPen(0, 5, black)
                     .selectObject(0)
                     .createBrush(0, red)
                     .selectObject(1)
                     .arc(0x0817, 0, 0, 100, 100, {100, 50}, {50, 0}))
        << QList<QPoint>{{85, 15}, {75, 25}, {15, 85}} << QList<uint>{black, white, white};
    // filledWith() has used objects 0 and 1, so the null brush becomes object 2. It replaces the
    // red brush, and the corner (10, 10) shows that the null pen draws no outline.
    QTest::newRow("null brush and pen")
        << inBox(filledWith(red).createBrush(1, red).selectObject(2).rectangle(10, 10, 90, 90))
        << QList<QPoint>{{50, 50}, {10, 10}} << QList<uint>{white, white};
    // The pen is centred on the edge, so 6 units cover about 3 on either side: the left side spans
    // roughly x 17 to 23, which holds 20 but not 10.
    QTest::newRow("pen outlines the figure")
        << inBox(WmfWriter()
                     .createPen(0, 6, blue)
                     .selectObject(0)
                     .createBrush(0, red)
                     .selectObject(1)
                     .rectangle(20, 20, 80, 80))
        << QList<QPoint>{{50, 50}, {20, 50}, {50, 80}, {10, 50}}
        << QList<uint>{red, blue, blue, white};
    // The 2 by 2 tile repeats from the origin at one tile pixel per device pixel, so (10, 10)
    // takes tile pixel (0, 0) and (11, 10) takes (1, 0). Scaling or smoothing the tile would mix
    // the colours of neighbouring pixels.
    QTest::newRow("pattern brush") << inBox(WmfWriter()
                                                .createPen(nullPen, 0, 0)
                                                .selectObject(0)
                                                .createPatternBrush(writeDib(checker, {.bits = 24}))
                                                .selectObject(1)
                                                .rectangle(0, 0, 100, 100))
                                   << QList<QPoint>{{10, 10}, {11, 10}, {10, 11}, {11, 11}}
                                   << QList<uint>{red, blue, blue, red};
    // The second line must start where the first ended. If LineTo did not move the current
    // position, it would run from (10, 50) to (90, 90) and pass through (50, 70), which must stay
    // white.
    QTest::newRow("move and line") << inBox(WmfWriter()
                                                .createPen(0, 0, black)
                                                .selectObject(0)
                                                .moveTo(10, 50)
                                                .lineTo(90, 50)
                                                .lineTo(90, 90))
                                   << QList<QPoint>{{50, 50}, {50, 45}, {90, 70}, {50, 70}}
                                   << QList<uint>{black, white, black, white};
    // A window of 1000 units on 100 pixels: a pen one unit wide is a tenth of a pixel,
    // which GDI draws one pixel wide, and its dashes are counted in pixels.
    QTest::newRow("pen narrower than a pixel")
        << inBox(WmfWriter()
                     .setWindowExt(1000, 1000)
                     .createPen(0, 1, black)
                     .selectObject(0)
                     .moveTo(0, 505)
                     .lineTo(1000, 505))
        << QList<QPoint>{{30, 50}, {70, 50}, {30, 52}} << QList<uint>{black, black, white};
    // The points fit a dash of 18 pixels and a gap of 6: 9 is in the first dash, 21 in the gap
    // from 18 to 24 and 33 in the next dash. Counted in logical units, the pattern would be ten
    // times finer.
    QTest::newRow("dashes of a thin pen in pixels")
        << inBox(WmfWriter()
                     .setWindowExt(1000, 1000)
                     .createPen(1, 1, black)
                     .selectObject(0)
                     .moveTo(0, 505)
                     .lineTo(1000, 505))
        << QList<QPoint>{{9, 50}, {21, 50}, {33, 50}} << QList<uint>{black, white, black};
    // (50, 50) lies on the diagonal from the last point back to the first, so it would be blue if
    // the line were closed like a polygon.
    QTest::newRow("polyline") << inBox(WmfWriter()
                                           .createPen(0, 4, blue)
                                           .selectObject(0)
                                           .polyline({{10, 10}, {90, 10}, {90, 90}}))
                              << QList<QPoint>{{50, 10}, {90, 50}, {50, 50}}
                              << QList<uint>{blue, blue, white};
    // PATCOPY paints with the selected brush. The QRect holds a position and a size, so the square
    // ends at 30 and (40, 40) is untouched.
    QTest::newRow("pattern blit") << inBox(
                                         filledWith(red).patBlt(QRect(10, 10, 20, 20), 0x00F00021))
                                  << QList<QPoint>{{20, 20}, {40, 40}} << QList<uint>{red, white};
    // BLACKNESS ignores the brush, so none is created or selected here.
    QTest::newRow("blackness") << inBox(WmfWriter().patBlt(QRect(10, 10, 20, 20), 0x00000042))
                               << QList<QPoint>{{20, 20}, {40, 40}} << QList<uint>{black, white};
    // Each source pixel becomes 25 by 25, so the points fall within the four quadrants. An
    // upside-down bitmap would swap red with blue and green with black.
    QTest::newRow("StretchDIB") << inBox(WmfWriter().stretchDib(QRect(0, 0, 100, 100),
                                                                QRect(0, 0, 4, 4), dib))
                                << QList<QPoint>{{25, 25}, {75, 25}, {25, 75}, {75, 75}}
                                << QList<uint>{red, green, blue, black};
    QTest::newRow("DIBStretchBlt into part")
        << inBox(WmfWriter().dibStretchBlt(QRect(50, 50, 50, 50), QRect(0, 0, 4, 4), dib))
        << QList<QPoint>{{25, 25}, {60, 60}, {90, 90}} << QList<uint>{white, red, black};
    // A negative width runs leftwards from x 100 to 0 and mirrors the bitmap, so its red left half
    // lands on the right.
    QTest::newRow("mirrored destination")
        << inBox(WmfWriter().stretchDib(QRect(100, 0, -100, 100), QRect(0, 0, 4, 4), dib))
        << QList<QPoint>{{25, 25}, {75, 25}} << QList<uint>{green, red};
    // The green rectangle has to be drawn first, as the raster operation combines the bitmap with
    // what is already there: green AND black gives black, green AND white leaves green.
    QTest::newRow("SRCAND keeps what lies under white")
        << inBox(filledWith(green)
                     .rectangle(0, 0, 100, 100)
                     .stretchDib(QRect(0, 0, 100, 100), QRect(0, 0, 2, 1),
                                 writeDib(halves, {.bits = 24}), 0x008800C6))
        << QList<QPoint>{{25, 50}, {75, 50}} << QList<uint>{black, green};
}

void WmfFigureRenderingTest::figuresLandInPlace() {
    QFETCH(QByteArray, file);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<uint>, colours);
    // The canvas has the size of the box made by inBox(), so a logical unit is one pixel unless a
    // row sets its own window extent.
    const QImage image = draw(file, QSize(100, 100));
    // The loop counts points only, so a row needs at least as many colours, or the index runs past
    // the end of that list.
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QRgb pixel = image.pixel(points[i]);
        // QVERIFY2 returns at the first mismatch, so a failing row reports one point. Its message
        // prints both colours in hexadecimal.
        QVERIFY2(near(pixel, colours[i]), qPrintable(QString("at %1,%2: %3, expected %4")
                                                         .arg(points[i].x())
                                                         .arg(points[i].y())
                                                         .arg(pixel, 8, 16)
                                                         .arg(colours[i], 8, 16)));
    }
}

// A direction is one pixel step along a hatch line. The y axis points down, so (1, -1) climbs to
// the right. The crosses list two directions, as both sets of lines must be found.
void WmfFigureRenderingTest::hatchesRunTheirWay_data() {
    QTest::addColumn<int>("hatch");
    QTest::addColumn<QList<QPoint>>("directions");
    QTest::newRow("horizontal") << 0 << QList<QPoint>{{1, 0}};
    QTest::newRow("vertical") << 1 << QList<QPoint>{{0, 1}};
    QTest::newRow("forward diagonal, down to the right") << 2 << QList<QPoint>{{1, 1}};
    QTest::newRow("backward diagonal, up to the right") << 3 << QList<QPoint>{{1, -1}};
    QTest::newRow("cross") << 4 << QList<QPoint>{{1, 0}, {0, 1}};
    QTest::newRow("diagonal cross") << 5 << QList<QPoint>{{1, 1}, {1, -1}};
}

void WmfFigureRenderingTest::hatchesRunTheirWay() {
    QFETCH(int, hatch);
    QFETCH(QList<QPoint>, directions);
    // The null pen keeps an outline from being taken for a hatch line, and the transparent
    // background leaves the gaps white.
    const QByteArray file = inBox(WmfWriter()
                                      .createPen(nullPen, 0, 0)
                                      .selectObject(0)
                                      .createBrush(hatched, red, hatch)
                                      .selectObject(1)
                                      .setBkMode(transparentMode)
                                      .rectangle(0, 0, 100, 100));
    const QImage image = draw(file, QSize(100, 100));
    // Every line of the hatch that passes through the window's pixels runs on for the
    // whole window; the directions given are the only ones that do.
    const QList<QPoint> all{{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const QPoint& direction : all) {
        bool runs = false;
        // The pattern repeats every 8 pixels, so an 8 by 8 block of starting points meets a line
        // of any hatch. The longest walks stay within x 40 to 62 and y 25 to 62, inside the image.
        for (int y = 40; y < 48 && !runs; ++y) {
            for (int x = 40; x < 48 && !runs; ++x) {
                bool line = true;
                // Sixteen steps span two repeats. A walk across the lines leaves the red at once,
                // so only a walk along a line stays red to the end. The comparison is exact, so a
                // softened line would not count.
                for (int k = 0; k < 16 && line; ++k) {
                    line = image.pixel(QPoint(x, y) + k * direction) == red;
                }
                runs = line;
            }
        }
        // This checks both ways: a listed direction must run, and an unlisted one must not.
        QCOMPARE(runs, directions.contains(direction));
    }
}

void WmfFigureRenderingTest::hatchesKeepTheirSpacing_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<uint>("gap");
    // The file sets a blue background colour in both rows; in transparent mode it must not show,
    // so the white canvas is expected in the gaps.
    QTest::newRow("transparent background") << transparentMode << uint(white);
    QTest::newRow("opaque background") << opaqueMode << uint(blue);
}

void WmfFigureRenderingTest::hatchesKeepTheirSpacing() {
    QFETCH(int, mode);
    QFETCH(uint, gap);
    // Horizontal red hatch lines; the picture is drawn at twice its size, and the hatch
    // keeps its spacing in device pixels as GDI's does.
    const QByteArray file = inBox(WmfWriter()
                                      .createPen(nullPen, 0, 0)
                                      .selectObject(0)
                                      .createBrush(hatched, red, 0)
                                      .selectObject(1)
                                      .setBkColor(blue)
                                      .setBkMode(mode)
                                      .rectangle(0, 0, 100, 100));
    const QImage image = draw(file, QSize(200, 200));
    QList<int> hatchRows;
    // These 32 rows hold four lines at a spacing of 8. If the hatch were scaled with the picture,
    // the spacing would be 16 and only two lines would be found.
    for (int y = 40; y < 72; ++y) {
        const QRgb pixel = image.pixel(100, y);
        if (pixel == red) {
            hatchRows.append(y);
        } else {
            // A row that is not pure red must be exactly the gap colour, so a blended edge fails
            // here.
            QCOMPARE(pixel, QRgb(gap));
        }
    }
    // The count has to be checked before the indexing below: QCOMPARE returns on failure, so a
    // list that is too short is never read.
    QCOMPARE(hatchRows.size(), 4);
    QCOMPARE(hatchRows[1] - hatchRows[0], 8);
}

// The figure is given by its edges, but the expected QRect by position and size: 10, 10, 50, 40
// becomes (10, 10) with 40 by 30. With an empty target, the picture is expected to fill the whole
// canvas.
void WmfFigureRenderingTest::windowMapsOntoTheTarget_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<QRect>("expected");

    const QByteArray box = inBox(filledWith(red).rectangle(10, 10, 50, 40));
    QTest::newRow("natural size") << box << QSize(100, 100) << QRectF() << QRect(10, 10, 40, 30);
    // The axes scale separately: x doubles, so 10 becomes 20 and the width 80, while y keeps its
    // values.
    QTest::newRow("stretched wide") << box << QSize(200, 100) << QRectF() << QRect(20, 10, 80, 30);
    QTest::newRow("shrunk") << box << QSize(50, 50) << QRectF() << QRect(5, 5, 20, 15);
    // The target sets both scale and offset. It is 100 by 100, so the size is unchanged and the
    // corner moves to 50 + 10 = 60; the larger canvas has no influence.
    QTest::newRow("target inside the canvas")
        << box << QSize(200, 200) << QRectF(50, 50, 100, 100) << QRect(60, 60, 40, 30);
    // No box is given here, so the window records alone set the mapping: 110 - 100 = 10.
    QTest::newRow("plain file with window origin")
        << filledWith(red)
               .setWindowOrg(100, 100)
               .setWindowExt(100, 100)
               .rectangle(110, 110, 150, 140)
               .plain()
        << QSize(100, 100) << QRectF() << QRect(10, 10, 40, 30);
    // With origin 100 and extent -100, y maps to 100 - y. The edges 10 and 40 become 90 and 60, so
    // the figure's top is at 60 and its height stays 30.
    QTest::newRow("flipped y axis") << filledWith(red)
                                           .setWindowOrg(0, 100)
                                           .setWindowExt(100, -100)
                                           .rectangle(10, 10, 50, 40)
                                           .plain()
                                    << QSize(100, 100) << QRectF() << QRect(10, 60, 40, 30);
    // The rectangle overshoots the window by 50 on all sides. Unclipped, it would cover the whole
    // canvas instead of just the target.
    QTest::newRow("figures beyond the window are cut off")
        << inBox(filledWith(red).rectangle(-50, -50, 150, 150)) << QSize(200, 200)
        << QRectF(50, 50, 100, 100) << QRect(50, 50, 100, 100);
    // At 1440 units per inch the box of 1500 units is 100 pixels at 96 per inch, so 15 units make
    // a pixel: 150 becomes 10, 750 becomes 50 and 600 becomes 40.
    QTest::newRow("placeable box in twips")
        << filledWith(red).rectangle(150, 150, 750, 600).placeable(0, 0, 1500, 1500, 1440)
        << QSize(100, 100) << QRectF() << QRect(10, 10, 40, 30);
}

void WmfFigureRenderingTest::windowMapsOntoTheTarget() {
    QFETCH(QByteArray, file);
    QFETCH(QSize, canvas);
    QFETCH(QRectF, target);
    QFETCH(QRect, expected);
    const QImage image = draw(file, canvas, target);
    QCOMPARE(inkBounds(image), expected);
    // The bounds tell only how far the painting reaches; the centre pixel shows that the figure is
    // filled, and in its own colour.
    QCOMPARE(image.pixel(expected.center()), red);
}

void WmfFigureRenderingTest::restoreDcReturnsToTheSavedPosition() {
    // The pen is selected before SaveDC, so it is part of the saved state and still in use after
    // RestoreDC. The argument -1 names the most recent save.
    const QByteArray file = inBox(WmfWriter()
                                      .createPen(0, 0, black)
                                      .selectObject(0)
                                      .moveTo(10, 10)
                                      .saveDc()
                                      .moveTo(80, 80)
                                      .restoreDc(-1)
                                      .lineTo(90, 10));
    const QImage image = draw(file, QSize(100, 100));
    QCOMPARE(image.pixel(50, 10), black);
    // If the position were not restored, the line would run from (80, 80) to (90, 10) and pass
    // through (85, 45).
    QCOMPARE(image.pixel(85, 45), white);
}

void WmfFigureRenderingTest::regionsPixelsAndFloodsArePainted_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<QPoint>>("points");
    QTest::addColumn<QList<uint>>("colours");
    // Object 0 a null pen, 1 a blue brush, 2 a region from (10, 10) to (60, 40).
    const auto withRegion = [] {
        // The brush is created but not selected, so the rows show whether an operation takes the
        // brush named in its record or the selected one. Each call returns a fresh writer that a
        // row can extend.
        WmfWriter writer;
        writer.createPen(nullPen, 0, 0)
            .selectObject(0)
            .createBrush(0, blue)
            .createRegion({QRect(10, 10, 50, 30)});
        return writer;
    };
    QTest::newRow("SetPixel") << inBox(WmfWriter().setPixel(10, 20, blue))
                              << QList<QPoint>{{10, 20}, {11, 20}, {10, 21}}
                              << QList<uint>{blue, white, white};
    // The right and bottom edges are exclusive: (59, 39) is the last pixel filled, while x 60 and
    // y 40 stay white.
    QTest::newRow("FillRegion with its brush")
        << inBox(withRegion().fillRegion(2, 1))
        << QList<QPoint>{{10, 10}, {59, 39}, {60, 20}, {20, 40}, {9, 20}}
        << QList<uint>{blue, blue, white, white, white};
    QTest::newRow("PaintRegion with the selected brush")
        << inBox(withRegion().selectObject(1).paintRegion(2)) << QList<QPoint>{{30, 20}, {70, 20}}
        << QList<uint>{blue, white};
    // A border 4 wide at the sides and 8 high at the top and bottom, inside the region.
    QTest::newRow("FrameRegion") << inBox(withRegion().frameRegion(2, 1, 4, 8))
                                 << QList<QPoint>{{11, 25}, {13, 25}, {15, 25}, {30, 11}, {30, 17},
                                                  {30, 19}, {58, 25}, {30, 38}, {30, 30}, {5, 25}}
                                 << QList<uint>{blue,  blue, white, blue,  blue,
                                                white, blue, blue,  white, white};
    // BLACKNESS first paints x 0 to 30 over the full height. Within the region, black turns white
    // at (20, 20) and white turns black at (40, 20); the two points at y 50 lie below it and keep
    // their colours.
    QTest::newRow("InvertRegion")
        << inBox(withRegion().patBlt(QRect(0, 0, 30, 100), 0x00000042).invertRegion(2))
        << QList<QPoint>{{20, 20}, {40, 20}, {20, 50}, {40, 50}}
        << QList<uint>{white, black, black, white};
    // A black square outline, then the blue brush flooded from inside it to the border,
    // or over the white surface outside it.
    const auto outlined = [] {
        // The null brush leaves the inside of the square white. The blue brush, object 2, is
        // selected only after the rectangle is drawn, so blue can come from the flood alone.
        WmfWriter writer;
        writer.createPen(0, 0, black)
            .selectObject(0)
            .createBrush(1, 0)
            .selectObject(1)
            .rectangle(20, 20, 60, 60)
            .createBrush(0, blue)
            .selectObject(2);
        return writer;
    };
    // (21, 21) and (58, 58) sit in the corners right next to the outline, so the fill has to reach
    // the border without painting over it.
    QTest::newRow("FloodFill to the border")
        << inBox(outlined().floodFill(40, 40, black))
        << QList<QPoint>{{21, 21}, {58, 58}, {20, 40}, {10, 10}, {70, 40}}
        << QList<uint>{blue, blue, black, white, white};
    // Mode 1 spreads for as long as it meets the given colour, here white. It flows around the
    // square to (90, 90), and the outline keeps it from (40, 40).
    QTest::newRow("ExtFloodFill over a surface")
        << inBox(outlined().extFloodFill(10, 10, white, 1))
        << QList<QPoint>{{10, 10}, {90, 90}, {20, 40}, {40, 40}}
        << QList<uint>{blue, blue, black, white};
    // Mode 0 treats the colour as a border. The start (20, 40) is on the black outline itself, so
    // neither side may be filled.
    QTest::newRow("ExtFloodFill that starts on its border fills nothing")
        << inBox(outlined().extFloodFill(20, 40, black, 0)) << QList<QPoint>{{40, 40}, {10, 10}}
        << QList<uint>{white, white};
}

void WmfFigureRenderingTest::regionsPixelsAndFloodsArePainted() {
    QFETCH(QByteArray, file);
    QFETCH(QList<QPoint>, points);
    QFETCH(QList<uint>, colours);
    // One unit maps to one pixel here, which lets the rows probe neighbouring pixels such as x 59
    // and 60 at the edge of a region.
    const QImage image = draw(file, QSize(100, 100));
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QRgb pixel = image.pixel(points[i]);
        QVERIFY2(
            near(pixel, colours[i]),
            qPrintable(
                QString("at %1,%2: %3").arg(points[i].x()).arg(points[i].y()).arg(pixel, 8, 16)));
    }
}

// The macro supplies main() with an application object. The moc file has to be included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WmfFigureRenderingTest)
#include "wmf_figure_rendering_test.moc"
