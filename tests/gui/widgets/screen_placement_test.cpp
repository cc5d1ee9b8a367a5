// Windows lie wholly on the screen's available area: at their designed or centred place
// where they fit, else moved the least that makes them fit.

#include "widgets/screen_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>

class ScreenPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void aFrameIsMovedTheLeastThatMakesItFit_data();
    void aFrameIsMovedTheLeastThatMakesItFit();
    void windowsArePlacedOnTheScreen_data();
    void windowsArePlacedOnTheScreen();
};

void ScreenPlacementTest::aFrameIsMovedTheLeastThatMakesItFit_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("wanted");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QPoint>("expected");
    const QRect scaled2(0, 0, 640, 512);     // 1280 x 1024 at scale 2
    const QRect scaled15(0, 0, 1280, 720);   // 1920 x 1080 at scale 1.5
    const QRect withPanel(0, 27, 1280, 997); // a panel along the top
    const QRect secondScreen(1920, 0, 1280, 1024);
    const QSize main(476, 318); // the main window with a frame
    QTest::newRow("fits where designed")
        << scaled15 << QPoint(284, 166) << main << QPoint(284, 166);
    QTest::newRow("past the right edge") << scaled2 << QPoint(284, 166) << main << QPoint(164, 166);
    QTest::newRow("past the bottom edge")
        << QRect(0, 0, 800, 400) << QPoint(284, 166) << main << QPoint(284, 82);
    QTest::newRow("past both edges") << scaled2 << QPoint(400, 400) << main << QPoint(164, 194);
    QTest::newRow("exactly at the edges")
        << QRect(0, 0, 760, 484) << QPoint(284, 166) << main << QPoint(284, 166);
    QTest::newRow("left of the area") << scaled2 << QPoint(-30, 10) << main << QPoint(0, 10);
    QTest::newRow("above a top panel") << withPanel << QPoint(284, 0) << main << QPoint(284, 27);
    QTest::newRow("on a second screen")
        << secondScreen << QPoint(3000, 900) << main << QPoint(2724, 706);
    QTest::newRow("wider than the area keeps its left edge")
        << QRect(0, 0, 400, 600) << QPoint(100, 50) << main << QPoint(0, 50);
    QTest::newRow("taller than the area keeps its top edge")
        << withPanel.adjusted(0, 0, 0, -800) << QPoint(10, 100) << main << QPoint(10, 27);
}

void ScreenPlacementTest::aFrameIsMovedTheLeastThatMakesItFit() {
    QFETCH(QRect, area);
    QFETCH(QPoint, wanted);
    QFETCH(QSize, frame);
    QFETCH(QPoint, expected);
    const QPoint got = fittedTopLeft(area, wanted, frame);
    QCOMPARE(got, expected);
    if (frame.width() <= area.width() && frame.height() <= area.height()) {
        QVERIFY(area.contains(QRect(got, frame)));
    }
}

void ScreenPlacementTest::windowsArePlacedOnTheScreen_data() {
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QPoint>("designed");
    QTest::addColumn<QSize>("size");
    QTest::newRow("designed, fits") << false << QPoint(20, 30) << QSize(300, 200);
    QTest::newRow("designed, past the corner") << false << QPoint(700, 500) << QSize(474, 295);
    QTest::newRow("centred") << true << QPoint() << QSize(388, 245);
    QTest::newRow("centred, larger than the screen") << true << QPoint() << QSize(2000, 300);
}

// The placement and the keeper together, on the test platform's screen, through showing.
void ScreenPlacementTest::windowsArePlacedOnTheScreen() {
    QFETCH(bool, centred);
    QFETCH(QPoint, designed);
    QFETCH(QSize, size);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.setFixedSize(size);
    if (centred) {
        centreOnPrimaryScreen(&window);
    } else {
        placeOnPrimaryScreen(&window, designed);
    }
    keepOnScreen(&window);
    keepOnScreen(&window);
    QCOMPARE(window.findChildren<QObject*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect frame = window.frameGeometry();
    if (!centred) {
        // Moved the least; the test platform may draw its thin frame around the designed
        // place rather than from it.
        const QPoint least = fittedTopLeft(area, designed, frame.size());
        const int margin = frame.width() - window.width();
        QVERIFY((frame.topLeft() - least).manhattanLength() <= margin);
    }
    if (size.width() <= area.width()) {
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(frame.x())
                                                      .arg(frame.y())
                                                      .arg(frame.width())
                                                      .arg(frame.height())));
    } else {
        QCOMPARE(frame.left(), area.left());
    }
    // Moved off the screen before its frame is known, as a window manager placing the
    // frame may do, the window comes back.
    window.move(area.right() - 10, area.bottom() - 10);
    QCoreApplication::processEvents();
    QVERIFY(area.intersects(window.frameGeometry()));
}

QTEST_MAIN(ScreenPlacementTest)
#include "screen_placement_test.moc"
