// The flat button: no focus, the click rule, the hover and pressed looks, the picture's
// transparency and shaded copy, the caption's colours and what it tells assistive
// technology.

#include "widgets/flat_button.h"
#include "widgets/glyph_images.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Drives a FlatButton on a green window with simulated mouse input and judges it by the pixels of
// a grabbed image, the clicks it signals and its accessible interface. ButtonWindow supplies the
// button, a line edit to hold the focus and the pointer positions; init builds a new one for each
// test or data row, and cleanup moves the pointer away before dropping it. Pictures come from
// picture(), whose marked corners should vanish, so that green shows where nothing was drawn. A
// few tests call the image functions shadedGlyph and withCornerColourTransparent directly, without
// the button.
const QColor background(0, 128, 0);
// Differs from the window's green and from the red and blue of the test pictures, so a pixel of it
// left in an image could not be mistaken for any of those.
const QColor key(255, 0, 255);

// A picture of the given size in colour, its top-left pixel (and every pixel of that
// colour) the background to drop.
QPixmap picture(QSize size, QColor colour) {
    // This format has no alpha channel, so any transparency seen later was worked out from the
    // corner colour and did not come with the picture.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(0, 0, key.rgb());
    image.setPixel(size.width() - 1, size.height() - 1, key.rgb());
    return QPixmap::fromImage(image);
}

// A green window holding the button, so whatever the button leaves untouched is green.
struct ButtonWindow {
    // The green has to be filled in by the window itself, because the tests read it wherever the
    // button draws nothing. The tests count on the 60 x 40 button size for their pixel positions.
    ButtonWindow() {
        QPalette p = window.palette();
        p.setColor(QPalette::Window, background);
        window.setPalette(p);
        window.setAutoFillBackground(true);
        window.resize(200, 100);
        edit = new QLineEdit(&window);
        edit->setGeometry(0, 70, 100, 24);
        button = new FlatButton(&window);
        button->setGeometry(20, 10, 60, 40);
        button->setOptions(FlatButton::boShowBevel);
        window.show();
    }
    // Grabs the window's area under the button instead of the button alone, so the surroundings
    // show through. Pixel (0, 0) of the image is the button's top-left corner.
    QImage look() { return window.grab(button->geometry()).toImage(); }
    QPoint inside() const { return button->rect().center(); }
    // In button coordinates, as the mouse calls on the button expect: (80, 20) for the 60 x 40
    // button, 20 pixels past its right edge but still over the window.
    QPoint outside() const { return QPoint(button->width() + 20, button->height() / 2); }
    void hover() const { QTest::mouseMove(button, inside()); }
    // This point is clear of both the button, which ends at x 79, and the line edit, which ends at
    // x 99.
    void leave() { QTest::mouseMove(&window, QPoint(150, 90)); }

    QWidget window;
    QLineEdit* edit;
    FlatButton* button;
};

// The first pixel, row by row, of the given colour, or (-1, -1).
QPoint firstPixelOf(const QImage& image, QColor colour) {
    // The match is exact, so this suits solid picture pixels and not smoothed text. Callers must
    // allow for (-1, -1) when the colour is absent.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour.rgb()) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

// Takes a predicate because smoothed letters blend the font colour with the background, and an
// exact colour might not occur at all.
bool hasPixel(const QImage& image, const std::function<bool(QColor)>& test) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (test(image.pixelColor(x, y))) {
                return true;
            }
        }
    }
    return false;
}

// Leaves room for letter edges mixed with the background. The green (0, 128, 0) fails on its red
// channel.
bool isReddish(QColor c) {
    return c.red() > 150 && c.green() < 100 && c.blue() < 100;
}
// Gray means three nearly equal channels of middling brightness: (128, 128, 128) passes, while
// black and white fall outside the 60 to 200 range and the green background has no red.
bool isGrayish(QColor c) {
    return c.red() > 60 && c.red() < 200 && std::abs(c.red() - c.green()) < 8 &&
           std::abs(c.red() - c.blue()) < 8;
}

} // namespace

class FlatButtonTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        fixture = std::make_unique<ButtonWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(&fixture->window));
        // A button already hot here would spoil every check of the look at rest, so the test stops
        // at once if the pointer starts over it.
        QVERIFY(!fixture->button->isHot());
    }
    void cleanup() {
        // The pointer leaves before the window goes, so the next window does not open
        // under it.
        fixture->leave();
        fixture.reset();
    }

    void neverTakesTheFocus() {
        FlatButton* button = fixture->button;
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        fixture->window.activateWindow();
        // QApplication::focusWidget reports a widget only while its window is active, so without
        // this wait the final check could fail for reasons unrelated to the button.
        QVERIFY(QTest::qWaitForWindowActive(&fixture->window));
        fixture->edit->setFocus();
        QTest::mouseClick(button, Qt::LeftButton, {}, fixture->inside());
        QCOMPARE(QApplication::focusWidget(), fixture->edit);
    }

    // Each gesture is a list of steps separated by ", ", which the test plays back in order. The
    // rows show that the place of the release decides: leaving and coming back still clicks once.
    void clicksOnlyWhenTheLeftButtonIsReleasedOverIt_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("clicks");
        QTest::newRow("press and release inside") << "press in, release in" << 1;
        QTest::newRow("release outside") << "press in, move out, release out" << 0;
        QTest::newRow("back inside") << "press in, move out, move in, release in" << 1;
        QTest::newRow("right button") << "right press in, right release in" << 0;
        QTest::newRow("release without press") << "release in" << 0;
    }
    void clicksOnlyWhenTheLeftButtonIsReleasedOverIt() {
        QFETCH(QString, gesture);
        QFETCH(int, clicks);
        FlatButton* button = fixture->button;
        QSignalSpy clicked(button, &FlatButton::clicked);
        const QPoint in = fixture->inside();
        const QPoint out = fixture->outside();
        for (const QString& step : gesture.split(QStringLiteral(", "))) {
            const Qt::MouseButton which =
                step.startsWith(QLatin1String("right")) ? Qt::RightButton : Qt::LeftButton;
            // The leading space makes "in" match as a whole word at the end of the step; anything
            // else, such as "move out", uses the outside point.
            const QPoint where = step.endsWith(QLatin1String(" in")) ? in : out;
            if (step.contains(QLatin1String("press"))) {
                QTest::mousePress(button, which, {}, where);
            } else if (step.contains(QLatin1String("release"))) {
                QTest::mouseRelease(button, which, {}, where);
            } else {
                // Steps naming neither press nor release are the moves, made between press and
                // release without letting go.
                QTest::mouseMove(button, where);
            }
        }
        QCOMPARE(clicked.count(), clicks);
    }

    void hoverAndPressShowTheFrame_data() {
        QTest::addColumn<bool>("showBevel");
        QTest::addColumn<QString>("state");
        // The top-left and bottom-right pixels: 'L' light, 'D' dark, 'B' background.
        QTest::addColumn<QString>("corners");
        QTest::newRow("at rest") << true << "rest"
                                 << "BB";
        QTest::newRow("hovered") << true << "hover"
                                 << "LD";
        QTest::newRow("pressed") << true << "press"
                                 << "DL";
        // Moving off with the button held removes the frame altogether; it does not fall back to
        // the hovered look.
        QTest::newRow("pressed, pointer moved out") << true << "press out"
                                                    << "BB";
        QTest::newRow("hovered without bevel") << false << "hover"
                                               << "BB";
        QTest::newRow("pressed without bevel") << false << "press"
                                               << "BB";
    }
    void hoverAndPressShowTheFrame() {
        QFETCH(bool, showBevel);
        QFETCH(QString, state);
        QFETCH(QString, corners);
        FlatButton* button = fixture->button;
        button->setOptions(showBevel ? FlatButton::ButtonOptions(FlatButton::boShowBevel)
                                     : FlatButton::ButtonOptions());
        if (state == QLatin1String("hover")) {
            fixture->hover();
        } else if (state.startsWith(QLatin1String("press"))) {
            // A real pointer enters the button before it presses, so the press rows start from the
            // hovered state as well.
            fixture->hover();
            QTest::mousePress(button, Qt::LeftButton, {}, fixture->inside());
            if (state.endsWith(QLatin1String("out"))) {
                QTest::mouseMove(button, fixture->outside());
            }
        }
        const QImage image = fixture->look();
        const QPalette& colours = button->palette();
        // Light and dark come from the button's own palette, so the test holds under any theme
        // colours. A letter other than 'L' or 'D' counts as background.
        const auto expected = [&colours](QChar code) {
            return code == u'L'   ? colours.color(QPalette::Light).rgb()
                   : code == u'D' ? colours.color(QPalette::Dark).rgb()
                                  : background.rgb();
        };
        // A raised frame is light at the top left and dark at the bottom right; pressing swaps the
        // two, which is why two opposite corners are enough to tell the states apart.
        QCOMPARE(image.pixel(0, 0), expected(corners[0]));
        QCOMPARE(image.pixel(image.width() - 1, image.height() - 1), expected(corners[1]));
        // Ends the press before cleanup destroys the window, so no mouse button stays down into
        // the next row.
        if (state.startsWith(QLatin1String("press"))) {
            QTest::mouseRelease(button, Qt::LeftButton, {}, fixture->inside());
        }
    }

    void pressingMovesThePictureAndCaptionByOnePixel() {
        FlatButton* button = fixture->button;
        button->setBitmap(picture(QSize(8, 6), Qt::red));
        fixture->hover();
        const QPoint hovered = firstPixelOf(fixture->look(), Qt::red);
        QTest::mousePress(button, Qt::LeftButton, {}, fixture->inside());
        const QPoint pressed = firstPixelOf(fixture->look(), Qt::red);
        QTest::mouseRelease(button, Qt::LeftButton, {}, fixture->inside());
        // Rules out a missing picture. If red were not found while hovered, (-1, -1) + (1, 1)
        // would give (0, 0), and the comparison below could pass by accident.
        QVERIFY(hovered.x() > 0);
        QCOMPARE(pressed, hovered + QPoint(1, 1));
    }

    void theShadedPictureShowsAtRestWithMonoDisplay_data() {
        QTest::addColumn<bool>("mono");
        QTest::addColumn<bool>("shadedGiven");
        QTest::addColumn<QColor>("atRest");
        QTest::addColumn<QColor>("hovered");
        QTest::newRow("mono, shaded picture given")
            << true << true << QColor(Qt::blue) << QColor(Qt::red);
        // Pure red is as bright as a colour gets, so its shaded copy is white.
        QTest::newRow("mono, shaded picture derived")
            << true << false << QColor(Qt::white) << QColor(Qt::red);
        // Without boMonoDisplay the blue shaded picture is ignored even though it was given, so
        // red shows both at rest and while hovered.
        QTest::newRow("colour only") << false << true << QColor(Qt::red) << QColor(Qt::red);
    }
    void theShadedPictureShowsAtRestWithMonoDisplay() {
        QFETCH(bool, mono);
        QFETCH(bool, shadedGiven);
        QFETCH(QColor, atRest);
        QFETCH(QColor, hovered);
        FlatButton* button = fixture->button;
        button->setOptions(mono ? FlatButton::boMonoDisplay : FlatButton::ButtonOptions());
        button->setBitmap(picture(QSize(16, 16), Qt::red));
        if (shadedGiven) {
            button->setIbitmap(picture(QSize(16, 16), Qt::blue));
        }
        // The centre is (29, 19), and the 16 x 16 picture covers 22 to 37 across and 12 to 27
        // down, so the pixel read is solid picture and not one of its transparent corners.
        const QPoint centre = fixture->inside();
        QCOMPARE(fixture->look().pixel(centre), atRest.rgb());
        fixture->hover();
        QCOMPARE(fixture->look().pixel(centre), hovered.rgb());
        fixture->leave();
        // Leaving has to bring the resting picture back, not just entering change it.
        QCOMPARE(fixture->look().pixel(centre), atRest.rgb());
    }

    void thePicturesBackgroundColourIsTransparent() {
        fixture->button->setBitmap(picture(QSize(16, 16), Qt::red));
        // Centred in the 60 x 40 button: the picture's top-left pixel at 22, 12.
        const QImage image = fixture->look();
        QCOMPARE(image.pixel(22, 12), background.rgb());
        QCOMPARE(image.pixel(23, 12), QColor(Qt::red).rgb());
        // The last pixel lies at 22 + 15 = 37 and 12 + 15 = 27. Its red neighbour shows that only
        // pixels of the corner colour are dropped, not a whole edge.
        QCOMPARE(image.pixel(37, 27), background.rgb());
        QCOMPARE(image.pixel(36, 27), QColor(Qt::red).rgb());
    }

    void atTwiceThePixelRatioThePictureKeepsHardEdges() {
        FlatButton* button = fixture->button;
        button->setBitmap(picture(QSize(16, 16), Qt::red));
        fixture->hover();
        QImage image(button->size() * 2, QImage::Format_ARGB32);
        // With a ratio of 2 the button still paints in its 60 x 40 logical units, but each unit
        // covers 2 x 2 pixels of this image, which is where smooth scaling would show as blended
        // edges.
        image.setDevicePixelRatio(2);
        image.fill(background);
        button->render(&image);
        // The transparent corner pixel at 22, 12 covers device pixels 44..45, 24..25;
        // its red neighbour starts at 46 with no blend between them.
        QCOMPARE(image.pixel(45, 24), background.rgb());
        QCOMPARE(image.pixel(46, 24), QColor(Qt::red).rgb());
        QCOMPARE(image.pixel(47, 25), QColor(Qt::red).rgb());
    }

    // In these rows the brightest channel decides, whatever the hue: 192 and above give white, 170
    // the highlight, 128 the shadow, and 64 and below black. Maroon and navy therefore share a
    // shade.
    void theShadedCopyMapsBrightnessToFourShades_data() {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("shade");
        QTest::newRow("white") << QColor(255, 255, 255) << "white";
        QTest::newRow("yellow") << QColor(255, 255, 0) << "white";
        QTest::newRow("silver") << QColor(192, 192, 192) << "white";
        QTest::newRow("mid red") << QColor(170, 0, 0) << "highlight";
        QTest::newRow("maroon") << QColor(128, 0, 0) << "shadow";
        QTest::newRow("navy") << QColor(0, 0, 128) << "shadow";
        QTest::newRow("dark gray") << QColor(64, 64, 64) << "black";
        QTest::newRow("black") << QColor(0, 0, 0) << "black";
    }
    void theShadedCopyMapsBrightnessToFourShades() {
        QFETCH(QColor, colour);
        QFETCH(QString, shade);
        QPalette palette;
        // The light colour is set apart from pure white, so that a highlight taken from the
        // palette cannot pass for the fixed white shade.
        palette.setColor(QPalette::Light, QColor(230, 230, 230));
        palette.setColor(QPalette::Dark, QColor(128, 128, 128));
        const QColor expected = shade == QLatin1String("white")       ? QColor(255, 255, 255)
                                : shade == QLatin1String("highlight") ? QColor(230, 230, 230)
                                : shade == QLatin1String("shadow")    ? QColor(128, 128, 128)
                                                                      : QColor(0, 0, 0);
        QImage image(2, 1, QImage::Format_ARGB32);
        // This pixel's colour channels are all zero, which would map to black if alpha were
        // ignored. It has to stay transparent.
        image.setPixel(0, 0, qRgba(0, 0, 0, 0));
        image.setPixel(1, 0, colour.rgb());
        const QImage shaded = shadedGlyph(image, palette);
        QCOMPARE(qAlpha(shaded.pixel(0, 0)), 0);
        QCOMPARE(shaded.pixel(1, 0), expected.rgb());
    }

    void everyPixelOfTheCornerColourBecomesTransparent() {
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.setPixel(0, 0, key.rgb());
        // Not connected to the corner pixel, as red lies between them, so the colour has to be
        // dropped across the whole image and not just in the area joined to the corner.
        image.setPixel(2, 1, key.rgb());
        const QImage result = withCornerColourTransparent(image);
        QCOMPARE(qAlpha(result.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(result.pixel(2, 1)), 0);
        QCOMPARE(result.pixel(1, 0), QColor(Qt::red).rgb());
    }

    void pictureAndCaptionAreArrangedByTheLayout_data() {
        QTest::addColumn<int>("layout");
        QTest::newRow("bitmap top") << int(FlatButton::blBitmapTop);
        QTest::newRow("bitmap left") << int(FlatButton::blBitmapLeft);
    }
    void pictureAndCaptionAreArrangedByTheLayout() {
        QFETCH(int, layout);
        FlatButton* button = fixture->button;
        button->setGeometry(20, 10, 100, 50);
        button->setCaption(QStringLiteral("Today"));
        button->setBitmap(picture(QSize(10, 10), Qt::red));
        button->setLayout(FlatButton::ButtonLayout(layout));
        // Measured with the button's own font, so the expected position holds whichever font the
        // platform supplies.
        const QFontMetrics metrics = button->fontMetrics();
        const int captionWidth = metrics.horizontalAdvance(QStringLiteral("Today"));
        // Picture, a gap of 2 and caption are centred as one block. With the picture on top and a
        // line height of 16, say, the block is 28 high and starts at (50 - 28) / 2 = 11; the
        // picture alone is centred across at (100 - 10) / 2 = 45.
        const int lineHeight = metrics.height();
        // The picture's first pixel is its top-left one plus one, as the corner is
        // background.
        const QPoint expected = layout == FlatButton::blBitmapLeft
                                    ? QPoint((100 - (10 + 2 + captionWidth)) / 2, (50 - 10) / 2)
                                    : QPoint((100 - 10) / 2, (50 - (10 + 2 + lineHeight)) / 2);
        // No hover is needed to find red here, because the fixture's options leave out
        // boMonoDisplay and the coloured picture shows at rest.
        QCOMPARE(firstPixelOf(fixture->look(), Qt::red), expected + QPoint(1, 0));
    }

    void captionIsGrayAtRestAndTheFontColourWhileHovered() {
        FlatButton* button = fixture->button;
        // Wide letters without fine detail leave plenty of solid pixels for the colour predicates
        // to find.
        button->setCaption(QStringLiteral("WWWW"));
        button->setFontColor(Qt::red);
        QCOMPARE(button->unselectedFontColor(), QColor(128, 128, 128));
        QImage image = fixture->look();
        QVERIFY(hasPixel(image, isGrayish));
        QVERIFY(!hasPixel(image, isReddish));
        fixture->hover();
        image = fixture->look();
        // Only red is looked for now: the frame drawn on hover can itself be gray, so gray pixels
        // would say nothing about the caption.
        QVERIFY(hasPixel(image, isReddish));
    }

    void thePopupMarkDrawsNothing() {
        FlatButton* button = fixture->button;
        button->setCaption(QStringLiteral("Options..."));
        const QImage without = fixture->look();
        // boShowBevel was already set by the fixture, so the mark is the only difference between
        // the two images.
        button->setOptions(FlatButton::boShowBevel | FlatButton::boPopupMark);
        QCOMPARE(fixture->look(), without);
    }

    void accessibilityNamesAndPressesTheButton() {
        FlatButton* button = fixture->button;
        button->setCaption(QStringLiteral("About..."));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("About..."));
        button->setCaption(QString());
        button->setAccessibleName(QStringLiteral("Close"));
        // The interface obtained earlier is asked again, so it has to read the button's current
        // state and not a name kept from the first query. With the caption empty, the accessible
        // name is what it reports.
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Close"));

        QAccessibleActionInterface* actions = accessible->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        QSignalSpy clicked(button, &FlatButton::clicked);
        // Pressing through the interface has to emit the same signal as a mouse click, exactly
        // once, with no pointer involved.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.count(), 1);
    }

private:
    std::unique_ptr<ButtonWindow> fixture;
};

QTEST_MAIN(FlatButtonTest)
#include "flat_button_test.moc"
