// The image control: where a picture goes for each pair of flags, and that the picture
// is drawn once and then repainted from its cached rendering.

#include "widgets/image_control.h"
#include "widgets/image_placement.h"

#include <QPainter>
#include <QTest>

#include <memory>
#include <stdexcept>

namespace {

// A picture that fills whatever target it is given with red and counts how often it is
// drawn.
class RedGraphic : public Graphic {
public:
    explicit RedGraphic(QSize size, bool failing = false) : natural(size), fails(failing) {}
    QSize naturalSize() const override { return natural; }
    void draw(QPainter& painter, const QRectF& target) const override {
        // The count goes up before the throw, so a failed attempt counts as well; the test of the
        // damaged picture relies on this to see that one attempt was made.
        ++draws;
        if (fails) {
            throw std::runtime_error("damaged picture");
        }
        painter.fillRect(target, Qt::red);
    }
    // Mutable because draw() is const; the tests read it through the shared pointer they keep
    // after handing the picture over.
    mutable int draws = 0;

private:
    QSize natural;
    bool fails;
};

// The comparison is exact and includes opacity, so a blended or half-transparent red does not
// count as red.
bool isRed(const QImage& image, int x, int y) {
    return image.pixel(x, y) == QColor(Qt::red).rgb();
}

} // namespace

class ImageControlTest : public QObject {
    Q_OBJECT

private slots:
    void placement_data() {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("center");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<QRect>("place");
        // Both sides are odd, so centring a picture with even sides leaves an odd difference and
        // shows how the half is rounded.
        const QSize pane(103, 167);
        QTest::newRow("top corner")
            << pane << QSize(40, 30) << false << false << QRect(0, 0, 40, 30);
        QTest::newRow("top corner, larger picture cut at right and bottom")
            << pane << QSize(200, 300) << false << false << QRect(0, 0, 200, 300);
        // (103 - 40) / 2 is 31.5 and (167 - 30) / 2 is 68.5; both lose the half.
        QTest::newRow("centred, odd difference truncated")
            << pane << QSize(40, 30) << true << false << QRect(31, 68, 40, 30);
        // Negative halves are cut towards zero, as integer division does: -7 / 2 gives -3 and -3 /
        // 2 gives -1. Rounding down would give -4 and -2 and fail this row.
        QTest::newRow("centred, larger picture cut on both sides")
            << pane << QSize(110, 170) << true << false << QRect(-3, -1, 110, 170);
        QTest::newRow("centred, exact fit")
            << pane << pane << true << false << QRect(QPoint(0, 0), pane);
        QTest::newRow("stretched")
            << pane << QSize(40, 30) << false << true << QRect(QPoint(0, 0), pane);
        QTest::newRow("both flags: stretching wins")
            << QSize(64, 64) << QSize(10, 10) << true << true << QRect(0, 0, 64, 64);
        // A picture without size is still centred, at 103 / 2 = 51 and 167 / 2 = 83, and the
        // result keeps its size of zero.
        QTest::newRow("empty picture")
            << pane << QSize(0, 0) << true << false << QRect(51, 83, 0, 0);
    }
    void placement() {
        QFETCH(QSize, area);
        QFETCH(QSize, picture);
        QFETCH(bool, center);
        QFETCH(bool, stretch);
        QFETCH(QRect, place);
        QCOMPARE(placeGraphic(area, picture, center, stretch), place);
    }

    void eachModeDrawsWhereItPlaces_data() {
        QTest::addColumn<bool>("center");
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<QRect>("red");
        // A 10 x 10 picture in a 40 x 30 control.
        QTest::newRow("top corner") << false << false << QRect(0, 0, 10, 10);
        // (40 - 10) / 2 = 15 across and (30 - 10) / 2 = 10 down.
        QTest::newRow("centred") << true << false << QRect(15, 10, 10, 10);
        QTest::newRow("stretched") << false << true << QRect(0, 0, 40, 30);
    }
    void eachModeDrawsWhereItPlaces() {
        QFETCH(bool, center);
        QFETCH(bool, stretch);
        QFETCH(QRect, red);
        ImageControl image;
        image.resize(40, 30);
        image.setCenter(center);
        image.setStretch(stretch);
        image.setGraphic(std::make_shared<RedGraphic>(QSize(10, 10)));
        const QImage shot = image.grab().toImage();
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                // The test works both ways: a pixel must be red inside the expected rectangle and
                // must not be red outside it. Widget coordinates serve as image coordinates here,
                // which holds at a device pixel ratio of 1.
                QVERIFY2(isRed(shot, x, y) == red.contains(x, y),
                         qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
            }
        }
    }

    void theRenderingIsCachedUntilSomethingChanges() {
        QWidget window;
        window.resize(100, 100);
        auto* image = new ImageControl(&window);
        image->setGeometry(0, 0, 40, 30);
        auto picture = std::make_shared<RedGraphic>(QSize(10, 10));
        image->setGraphic(picture);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The first paint may come after the window is reported exposed, so the count is polled
        // instead of read once.
        QTRY_COMPARE(picture->draws, 1);

        for (int i = 0; i < 3; ++i) {
            // repaint() paints at once, whereas several update() calls could be merged into one
            // paint and prove less.
            image->repaint();
        }
        window.grab();
        QCOMPARE(picture->draws, 1);

        image->setCenter(false); // already off: nothing changes
        // Handing over the same picture again must keep the cached rendering too.
        image->setGraphic(picture);
        image->repaint();
        QCOMPARE(picture->draws, 1);

        image->setCenter(true);
        image->repaint();
        QCOMPARE(picture->draws, 2);
        QVERIFY(isRed(image->grab().toImage(), 15, 10));

        // Centring depends on the control's size: at 50 wide the picture moves from x = 15 to x =
        // 20, so the old rendering no longer fits.
        image->resize(50, 30);
        image->repaint();
        QCOMPARE(picture->draws, 3);
    }

    void withoutAPictureNothingIsDrawn() {
        QWidget window;
        QPalette p = window.palette();
        p.setColor(QPalette::Window, Qt::green);
        window.setPalette(p);
        window.setAutoFillBackground(true);
        window.resize(40, 30);
        auto* image = new ImageControl(&window);
        image->setGeometry(0, 0, 40, 30);
        image->setGraphic(std::make_shared<RedGraphic>(QSize(10, 10)));
        // Red is checked first so that the green below proves the picture was taken away, not that
        // it had never been painted.
        QVERIFY(isRed(window.grab().toImage(), 5, 5));
        image->setGraphic(nullptr);
        QVERIFY(!image->graphic());
        QCOMPARE(window.grab().toImage().pixel(5, 5), QColor(Qt::green).rgb());
    }

    void aPictureThatFailsToDrawLeavesTheControlBlank() {
        ImageControl image;
        image.resize(40, 30);
        auto picture = std::make_shared<RedGraphic>(QSize(10, 10), true);
        image.setGraphic(picture);
        // This has to come before the grab that triggers the warning; the test also fails if the
        // announced message never arrives.
        QTest::ignoreMessage(QtWarningMsg, "Picture could not be drawn: damaged picture");
        const QImage shot = image.grab().toImage();
        QVERIFY(!isRed(shot, 5, 5));
        QCOMPARE(picture->draws, 1);
    }
};

QTEST_MAIN(ImageControlTest)
#include "image_control_test.moc"
