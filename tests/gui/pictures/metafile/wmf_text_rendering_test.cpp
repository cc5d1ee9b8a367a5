// Metafile text drawn by the player: placed by its alignment and the current position,
// turned by its escapement, clipped, spaced and scaled as the records ask.

#include "wmf_test_records.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

using namespace wmf_test;

class WmfTextRenderingTest : public QObject {
    Q_OBJECT
private slots:
    void textFollowsItsAlignment_data();
    void textFollowsItsAlignment();
    void textTakesItsColourAndFont();
    void textUpdatesTheCurrentPosition();
    void textRotatesByItsEscapement();
    void textHonoursExtTextOutOptions();
    void textScalesWithTheTarget();
    void glyphsSitWhereTheirDistancesPutThem();
    void textIsDrawnInItsCharacterSet();
    void textTakesItsFontsWidth();
    void textStretchedOutOfShapeIsStillDrawn();
    void squeezedTextKeepsItsStems();
    void verticalDistancesMoveTheCurrentPosition();
    void extraSpaceWidensText();
};

void WmfTextRenderingTest::textFollowsItsAlignment_data() {
    QTest::addColumn<int>("align");
    QTest::addColumn<int>("edge");
    QTest::addColumn<QString>("which");
    // Reference point (100, 50); "which" names the ink edge that must lie at it.
    QTest::newRow("left top") << 0x00 << 100 << "left";
    QTest::newRow("right") << 0x02 << 100 << "right";
    QTest::newRow("center") << 0x06 << 100 << "centre";
    QTest::newRow("top") << 0x00 << 50 << "top";
    QTest::newRow("baseline") << 0x18 << 50 << "bottom";
    QTest::newRow("bottom") << 0x08 << 50 << "below";
}

void WmfTextRenderingTest::textFollowsItsAlignment() {
    QFETCH(int, align);
    QFETCH(int, edge);
    QFETCH(QString, which);
    const QByteArray file =
        withFont(20).setTextAlign(align).textOut(100, 50, "HHH").placeable(0, 0, 200, 100, 96);
    const QRect ink = inkBounds(draw(file, QSize(200, 100)));
    QVERIFY(!ink.isEmpty());
    QVERIFY2(ink.height() >= 12 && ink.height() <= 18, qPrintable(QString::number(ink.height())));
    // Side bearings and hinting move ink edges by a pixel or two.
    const int slack = 3;
    if (which == "left") {
        QVERIFY(std::abs(ink.left() - edge) <= slack);
    } else if (which == "right") {
        QVERIFY(std::abs(ink.right() - edge) <= slack);
    } else if (which == "centre") {
        QVERIFY(std::abs(ink.center().x() - edge) <= slack);
    } else if (which == "top") {
        // The cell's top lies above the capitals by the internal leading.
        QVERIFY(ink.top() > edge && ink.top() - edge <= 6);
    } else if (which == "bottom") {
        QVERIFY(std::abs(ink.bottom() + 1 - edge) <= 1);
    } else {
        // The cell's bottom lies below the baseline by the descent.
        QVERIFY(ink.bottom() < edge && edge - ink.bottom() <= 8);
    }
}

void WmfTextRenderingTest::textTakesItsColourAndFont() {
    auto drawn = [](int weight, bool italic) {
        const QByteArray file = WmfWriter()
                                    .createFont(-30, "Arial", weight, italic)
                                    .selectObject(0)
                                    .setTextColor(blue)
                                    .setBkMode(transparentMode)
                                    .textOut(10, 10, "IIII")
                                    .placeable(0, 0, 200, 100, 96);
        return draw(file, QSize(200, 100));
    };
    auto inkPixels = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += image.pixel(x, y) != white ? 1 : 0;
            }
        }
        return count;
    };
    const QImage regular = drawn(400, false);
    const QRect ink = inkBounds(regular);
    QVERIFY(!ink.isEmpty());
    QCOMPARE(regular.pixel(ink.left() + 1, ink.center().y()), blue);
    // Bold strokes are wider; italic ones lean to the right.
    QVERIFY(inkPixels(drawn(700, false)) > inkPixels(regular) * 5 / 4);
    const QImage italic = drawn(400, true);
    const QRect leaning = inkBounds(italic);
    auto leftmost = [](const QImage& image, int y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != white) {
                return x;
            }
        }
        return -1;
    };
    QCOMPARE(leftmost(regular, ink.top() + 1), leftmost(regular, ink.bottom() - 1));
    QVERIFY(leftmost(italic, leaning.top() + 1) > leftmost(italic, leaning.bottom() - 1) + 2);
}

void WmfTextRenderingTest::textUpdatesTheCurrentPosition() {
    const QByteArray moving = withFont(20)
                                  .setTextAlign(0x01)
                                  .moveTo(10, 20)
                                  .textOut(0, 0, "HH")
                                  .textOut(0, 0, "HH")
                                  .createPen(0, 0, blue)
                                  .selectObject(1)
                                  .lineTo(150, 20)
                                  .placeable(0, 0, 200, 100, 96);
    const QByteArray once = withFont(20).textOut(10, 20, "HHHH").placeable(0, 0, 200, 100, 96);
    const QImage image = draw(moving, QSize(200, 100));
    const QRect both = inkBounds(image, QRect(0, 22, 200, 78));
    const QRect single = inkBounds(draw(once, QSize(200, 100)));
    QVERIFY(std::abs(both.left() - single.left()) <= 1);
    QVERIFY(std::abs(both.right() - single.right()) <= 1);
    // The line starts where the text ended.
    const int lineStart = [&image] {
        for (int x = 0; x < 200; ++x) {
            if (image.pixel(x, 20) == blue) {
                return x;
            }
        }
        return -1;
    }();
    QVERIFY(std::abs(lineStart - (single.right() + 1)) <= 3);
}

void WmfTextRenderingTest::textRotatesByItsEscapement() {
    const QByteArray flat = withFont(16).textOut(40, 100, "HHHHHH").placeable(0, 0, 200, 200, 96);
    const QByteArray upright = withFont(16, 900)
                                   .setTextAlign(0x18)
                                   .textOut(100, 150, "HHHHHH")
                                   .placeable(0, 0, 200, 200, 96);
    const QRect across = inkBounds(draw(flat, QSize(200, 200)));
    const QRect up = inkBounds(draw(upright, QSize(200, 200)));
    QVERIFY(across.width() > 2 * across.height());
    QVERIFY(up.height() > 2 * up.width());
    // Turned counterclockwise about its start: the text runs upwards from (100, 150),
    // its glyphs left of the reference point.
    QVERIFY(up.bottom() <= 152 && up.bottom() >= 140);
    QVERIFY(up.right() <= 101);
}

void WmfTextRenderingTest::textHonoursExtTextOutOptions() {
    {
        // ETO_OPAQUE fills its rectangle with the background colour, text or not.
        const QByteArray file = withFont(20)
                                    .setBkColor(green)
                                    .extTextOut(0, 0, "", 2, QRect(0, 0, 50, 40))
                                    .placeable(0, 0, 100, 100, 96);
        const QImage image = draw(file, QSize(100, 100));
        QCOMPARE(image.pixel(25, 20), green);
        QCOMPARE(image.pixel(60, 20), white);
    }
    {
        const QByteArray clipped = withFont(40)
                                       .extTextOut(0, 0, "HHHHHHHH", 4, QRect(0, 0, 30, 100))
                                       .placeable(0, 0, 200, 100, 96);
        QVERIFY(inkBounds(draw(clipped, QSize(200, 100))).right() < 30);
    }
    {
        const QByteArray spaced = withFont(20)
                                      .extTextOut(10, 10, "III", 0, {}, {40, 40, 40})
                                      .placeable(0, 0, 200, 100, 96);
        const QByteArray plain =
            withFont(20).extTextOut(10, 10, "III").placeable(0, 0, 200, 100, 96);
        const QRect wide = inkBounds(draw(spaced, QSize(200, 100)));
        const QRect narrow = inkBounds(draw(plain, QSize(200, 100)));
        QVERIFY(std::abs(wide.width() - (80 + narrow.width() / 3)) <= 4);
    }
    {
        // An opaque background fills the text cell.
        const QByteArray file = withFont(20)
                                    .setBkMode(opaqueMode)
                                    .setBkColor(red)
                                    .textOut(10, 10, "..")
                                    .placeable(0, 0, 100, 100, 96);
        const QImage image = draw(file, QSize(100, 100));
        QCOMPARE(image.pixel(12, 13), red);
        QCOMPARE(image.pixel(12, 40), white);
    }
}

void WmfTextRenderingTest::textScalesWithTheTarget() {
    const QByteArray file = withFont(20).textOut(10, 10, "HHH").placeable(0, 0, 100, 100, 96);
    const QRect natural = inkBounds(draw(file, QSize(100, 100)));
    const QRect doubled = inkBounds(draw(file, QSize(200, 200)));
    const QRect wide = inkBounds(draw(file, QSize(200, 100)));
    QVERIFY(std::abs(doubled.height() - 2 * natural.height()) <= 2);
    QVERIFY(std::abs(doubled.width() - 2 * natural.width()) <= 4);
    QVERIFY(std::abs(wide.height() - natural.height()) <= 1);
    QVERIFY(std::abs(wide.width() - 2 * natural.width()) <= 4);
}

void WmfTextRenderingTest::glyphsSitWhereTheirDistancesPutThem() {
    const QSize canvas(200, 100);
    // One distance per character: the second glyph 100 units on, nothing between.
    const QImage across =
        draw(withFont(20).extTextOut(10, 40, "II", 0, {}, {100, 0}).placeable(0, 0, 200, 100, 96),
             canvas);
    const QRect first = inkBounds(across, QRect(0, 0, 60, 100));
    const QRect second = inkBounds(across, QRect(60, 0, 140, 100));
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    QVERIFY(inkBounds(across, QRect(first.right() + 2, 0, 100 - first.right(), 100)).isEmpty());
    QVERIFY(std::abs(second.left() - first.left() - 100) <= 1);
    // With ETO_PDY a pair per character: 60 across and 30 up to the second glyph.
    const QImage pairs = draw(withFont(20)
                                  .extTextOut(10, 50, "II", 0x2000, {}, {60, 30, 0, 0})
                                  .placeable(0, 0, 200, 100, 96),
                              canvas);
    const QRect low = inkBounds(pairs, QRect(0, 0, 50, 100));
    const QRect high = inkBounds(pairs, QRect(50, 0, 150, 100));
    QVERIFY(!low.isEmpty() && !high.isEmpty());
    QVERIFY(std::abs(high.left() - low.left() - 60) <= 1);
    QVERIFY(std::abs(low.top() - high.top() - 30) <= 1);
    QCOMPARE(high.height(), low.height());
}

void WmfTextRenderingTest::textIsDrawnInItsCharacterSet() {
    // The Cyrillic capital Be (0xC1 in Windows-1251) and the Latin A-acute (0xC1 in
    // Windows-1252) are different glyphs; the font's character set picks which one the byte
    // is.
    const auto drawn = [](int charset, const QByteArray& text) {
        WmfWriter writer;
        writer.createFont(-40, "Arial", 400, false, false, 0, charset)
            .selectObject(0)
            .setTextColor(black)
            .setBkMode(transparentMode)
            .textOut(10, 10, text);
        return draw(writer.placeable(0, 0, 100, 100, 96), QSize(100, 100));
    };
    const auto drawnUnicode = [](const QString& text) {
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font("Arial");
        font.setPixelSize(40);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(10, 10 + QFontMetricsF(font).ascent()), text);
        painter.end();
        return image.convertToFormat(QImage::Format_RGB32);
    };
    const QImage russian = drawn(204, "\xC1");
    const QImage western = drawn(0, "\xC1");
    QVERIFY(russian != western);
    QCOMPARE(inkBounds(russian), inkBounds(drawnUnicode(QString::fromUtf16(u"\u0411"))));
    QCOMPARE(inkBounds(western), inkBounds(drawnUnicode(QString::fromUtf16(u"\u00C1"))));
}

void WmfTextRenderingTest::textTakesItsFontsWidth() {
    // The same height with average character widths of none (the face's own), 30 and 4.
    const auto inkOf = [](int width) {
        WmfWriter writer;
        writer.createFont(-20, "Arial", 400, false, false, 0, 0, width)
            .selectObject(0)
            .setTextColor(black)
            .setBkMode(transparentMode)
            .textOut(5, 5, "HHH");
        return inkBounds(draw(writer.placeable(0, 0, 200, 100, 96), QSize(200, 100)));
    };
    const QRect own = inkOf(0);
    const QRect wide = inkOf(30);
    const QRect narrow = inkOf(4);
    QVERIFY(wide.width() > 2 * own.width());
    QVERIFY(narrow.width() < own.width() / 2);
    QVERIFY(std::abs(wide.height() - own.height()) <= 1);
    QVERIFY(std::abs(narrow.height() - own.height()) <= 1);
}

void WmfTextRenderingTest::textStretchedOutOfShapeIsStillDrawn() {
    // Glyphs far wider than tall (a window squeezed to a sliver of its height, and a font
    // that asks to be wider still) cannot go through Qt's glyph cache; they are filled as
    // outlines, inside the target.
    const QRectF target(4, 4, 40, 30);
    const QByteArray squeezed = withFont(500).textOut(0, 0, "AA").placeable(0, 0, 100, 1000, 96);
    const QRect ink = inkBounds(draw(squeezed, QSize(48, 48), target));
    QVERIFY(!ink.isEmpty());
    QVERIFY(target.toAlignedRect().contains(ink));
    const QByteArray wider = WmfWriter()
                                 .createFont(-2000, "Arial", 400, false, false, 0, 128, 30000)
                                 .selectObject(0)
                                 .extTextOut(0, 0,
                                             "\x82\xA0"
                                             "A",
                                             0, {}, {20, 20, 40})
                                 .placeable(0, 0, 100, 32000, 96);
    const QRect widerInk = inkBounds(draw(wider, QSize(48, 48), target));
    QVERIFY(widerInk.isEmpty() || target.toAlignedRect().contains(widerInk));
}

void WmfTextRenderingTest::squeezedTextKeepsItsStems() {
    // Letters I, 100 units apart, in a window whose horizontal scale is 0.06 of its
    // vertical one: stems of about 0.3 pixels. Each must still show as a dark column, not
    // fade to a light grey or vanish.
    const QByteArray squeezed = withFont(30)
                                    .extTextOut(50, 10, "IIIII", 0, {}, {100, 100, 100, 100, 100})
                                    .placeable(0, 0, 600, 40, 96);
    const QImage image = draw(squeezed, QSize(36, 40));
    for (int letter = 0; letter < 5; ++letter) {
        const int x = qRound((50 + letter * 100) * 0.06);
        int darkest = 255;
        for (int column = x - 1; column <= x + 1; ++column) {
            darkest = std::min(darkest, qGray(image.pixel(column, 20)));
        }
        QVERIFY2(darkest < 100, qPrintable(QString("letter %1: grey %2").arg(letter).arg(darkest)));
    }
}

void WmfTextRenderingTest::verticalDistancesMoveTheCurrentPosition() {
    // With TA_UPDATECP the text after an ETO_PDY string starts where its distances lead:
    // 80 across and 40 up, so the third I stands 40 higher than the first.
    const QByteArray file = withFont(20)
                                .setTextAlign(0x01)
                                .moveTo(10, 60)
                                .extTextOut(0, 0, "II", 0x2000, {}, {40, 20, 40, 20})
                                .extTextOut(0, 0, "I")
                                .placeable(0, 0, 200, 100, 96);
    const QImage image = draw(file, QSize(200, 100));
    const QRect first = inkBounds(image, QRect(0, 0, 40, 100));
    const QRect third = inkBounds(image, QRect(80, 0, 40, 100));
    QVERIFY(!first.isEmpty() && !third.isEmpty());
    QVERIFY2(std::abs(first.top() - third.top() - 40) <= 1,
             qPrintable(QString("first at %1, third at %2").arg(first.top()).arg(third.top())));
    QVERIFY(std::abs(third.left() - first.left() - 80) <= 1);
}

void WmfTextRenderingTest::extraSpaceWidensText() {
    // SetTextCharExtra puts its space after every character, SetTextJustification shares
    // its among the spaces; distances given by the record stand as they are.
    const auto inkOf = [](WmfWriter writer, const QByteArray& text) {
        writer.textOut(5, 5, text);
        return inkBounds(draw(writer.placeable(0, 0, 200, 100, 96), QSize(200, 100)));
    };
    const QRect plain = inkOf(withFont(20), "II");
    const QRect spaced = inkOf(withFont(20).setTextCharExtra(30), "II");
    QVERIFY(std::abs(spaced.width() - plain.width() - 30) <= 1);
    const QRect words = inkOf(withFont(20), "I I I");
    const QRect justified = inkOf(withFont(20).setTextJustification(60, 2), "I I I");
    QVERIFY(std::abs(justified.width() - words.width() - 60) <= 1);
    const auto atDistances = [](WmfWriter writer) {
        writer.extTextOut(5, 5, "II", 0, {}, {40, 40});
        return inkBounds(draw(writer.placeable(0, 0, 200, 100, 96), QSize(200, 100)));
    };
    QCOMPARE(atDistances(withFont(20).setTextCharExtra(30)), atDistances(withFont(20)));
}

QTEST_MAIN(WmfTextRenderingTest)
#include "wmf_text_rendering_test.moc"
