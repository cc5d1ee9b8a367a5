// Bitmaps and icons drawn through their Graphic: natural size, scaling into a target of
// another size, and transparency over what lies below.

#include "pictures/bitmaps/bmp_decoder.h"
#include "pictures/bitmaps/raster_graphic.h"
#include "pictures/picture_loader.h"
#include "tests/gui/pictures/render_helpers.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/ico_writer.h"
#include "tests/support/test_images.h"

#include <QTest>

using namespace test_images;

// Builds small bitmap and icon files in memory, decodes them and checks what they draw, by single
// pixels or by whole canvases. Qt Test runs a slot once for each row its _data slot adds, and the
// slot fetches the columns by name. The quadrant and icon tests go through decodePicture and
// render; the last one draws a RasterGraphic made from the file's bytes and one made from the
// decoded image the same way, the second serving as reference.
class RasterRenderingTest : public QObject {
    Q_OBJECT
private slots:
    void bitmapQuadrantsLandInPlace_data();
    void bitmapQuadrantsLandInPlace();
    void iconTransparencyShowsTheBackground();
    void aBitmapDecodedWhenDrawnLooksLikeTheDecodedOne_data();
    void aBitmapDecodedWhenDrawnLooksLikeTheDecodedOne();
};

void RasterRenderingTest::bitmapQuadrantsLandInPlace_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("compression");
    QTest::addColumn<QSize>("canvas");
    QTest::newRow("4 bits, natural size") << 4 << 0 << QSize(20, 10);
    QTest::newRow("8 bits RLE8, natural size") << 8 << 1 << QSize(20, 10);
    // The stretched and shrunk canvases leave the 2:1 shape, so x and y scale apart: 80 x 10 is
    // four times the width at the same height.
    QTest::newRow("24 bits, stretched wider") << 24 << 0 << QSize(80, 10);
    QTest::newRow("24 bits, shrunk") << 24 << 0 << QSize(10, 6);
    QTest::newRow("16 bits, stretched") << 16 << 0 << QSize(60, 50);
}

void RasterRenderingTest::bitmapQuadrantsLandInPlace() {
    QFETCH(int, bits);
    QFETCH(int, compression);
    QFETCH(QSize, canvas);
    const QByteArray file =
        writeBmp(quadrants(20, 10, black),
                 {.bits = bits, .compression = static_cast<BmpCompression>(compression)});
    const auto graphic = decodePicture(PictureKind::Bitmap, file);
    QCOMPARE(graphic->naturalSize(), QSize(20, 10));
    const QImage image = render(*graphic, canvas);
    const int w = canvas.width();
    const int h = canvas.height();
    // The quarter points lie well inside the quadrants, away from edges that scaling may blend: on
    // 10 x 6 they are x = 2 and 7, y = 1 and 4, with the borders at 5 and 3.
    QCOMPARE(image.pixel(w / 4, h / 4), red);
    QCOMPARE(image.pixel(3 * w / 4, h / 4), green);
    QCOMPARE(image.pixel(w / 4, 3 * h / 4), blue);
    QCOMPARE(image.pixel(3 * w / 4, 3 * h / 4), 0xFF000000);
}

void RasterRenderingTest::iconTransparencyShowsTheBackground() {
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 8; y < 24; ++y) {
        for (int x = 8; x < 24; ++x) {
            picture.setPixel(x, y, blue);
        }
    }
    // The smaller image is plain red, so drawing it in place of the 32 x 32 one would show at all
    // three sampled pixels.
    QImage small(16, 16, QImage::Format_ARGB32);
    small.fill(red);
    const QByteArray file = writeIco({{16, 16, writeDib(small, {.bits = 8}, true)},
                                      {32, 32, writeDib(picture, {.bits = 8}, true)}});
    const auto graphic = decodePicture(PictureKind::Icon, file);
    QCOMPARE(graphic->naturalSize(), QSize(32, 32));
    const QImage image = render(*graphic, QSize(64, 64));
    // At twice the size the blue square covers 16 to 47: pixel 4 comes from the transparent column
    // 2, 32 from the blue 16, 60 from the transparent 30.
    QCOMPARE(image.pixel(4, 4), white);
    QCOMPARE(image.pixel(32, 32), blue);
    QCOMPARE(image.pixel(60, 60), white);
}

void RasterRenderingTest::aBitmapDecodedWhenDrawnLooksLikeTheDecodedOne_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<QRectF>("target");
    QTest::addColumn<QRect>("clip");
    QTest::addColumn<qreal>("pixelRatio");
    // A default QRect is null, which the drawing lambda takes as no clip at all.
    const QRect noClip;
    QTest::newRow("natural size at the corner") << 24 << QRectF(0, 0, 41, 29) << noClip << 1.0;
    // Centring on 16 x 12 gives (16 - 41) / 2 = -12.5 and (12 - 29) / 2 = -8.5, here rounded down
    // to -13 and -9.
    QTest::newRow("centred, larger than the canvas")
        << 8 << QRectF(-13, -9, 41, 29) << noClip << 1.0;
    QTest::newRow("partly past the right edge") << 4 << QRectF(9, 3, 41, 29) << noClip << 1.0;
    QTest::newRow("clipped") << 16 << QRectF(0, 0, 41, 29) << QRect(2, 3, 7, 5) << 1.0;
    QTest::newRow("twice the pixels") << 24 << QRectF(-5, -4, 41, 29) << noClip << 2.0;
    QTest::newRow("scaled") << 8 << QRectF(0, 0, 16, 12) << noClip << 1.0;
    QTest::newRow("entirely outside") << 24 << QRectF(30, 30, 41, 29) << noClip << 1.0;
}

// Drawn at its natural size, only the visible part of a bitmap is decoded; the canvas must
// not tell the difference.
void RasterRenderingTest::aBitmapDecodedWhenDrawnLooksLikeTheDecodedOne() {
    QFETCH(int, bits);
    QFETCH(QRectF, target);
    QFETCH(QRect, clip);
    QFETCH(qreal, pixelRatio);
    // Odd sizes bring in row padding: 41 pixels of 24 bits are 123 bytes, stored as 124.
    const QByteArray file = writeBmp(quadrants(41, 29, black), {.bits = bits});
    const auto lazy = RasterGraphic::fromBitmapFile(file);
    const RasterGraphic decoded(decodeBmp(file));
    QCOMPARE(lazy->naturalSize(), decoded.naturalSize());
    const auto draw = [&](const Graphic& graphic) {
        QImage canvas(QSize(16, 12) * pixelRatio, QImage::Format_RGB32);
        canvas.setDevicePixelRatio(pixelRatio);
        canvas.fill(white);
        QPainter painter(&canvas);
        if (!clip.isNull()) {
            painter.setClipRect(clip);
        }
        graphic.draw(painter, target);
        return canvas;
    };
    QCOMPARE(draw(*lazy), draw(decoded));
}

QTEST_MAIN(RasterRenderingTest)
#include "raster_rendering_test.moc"
