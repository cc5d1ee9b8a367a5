// The program's pictures as built into the program library: each loads, has its size, keeps
// to the 16 colours of the classic display, and carries its background where the button
// that draws it expects the transparent colour.

#include "resources/xpm_pictures.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QTest>

namespace {

// The backgrounds the table below expects. The last one has alpha 0, so it equals only a fully
// transparent black pixel and not an opaque black one.
const QColor olive(128, 128, 0);
const QColor purple(128, 0, 128);
const QColor transparent(0, 0, 0, 0);

// qRgb() sets alpha to 255, so a half-transparent pixel is not in this set even when its red,
// green and blue match an entry. The set is built on the first call and shared after that.
const QSet<QRgb>& displayColours() {
    static const QSet<QRgb> colours = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    return colours;
}

// Brings each picture to one pixel format, so that pixels and whole images can be compared
// directly. A file that cannot be read gives a null image, which stays null through the
// conversion.
QImage load(const QString& path) {
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// fromRgba() keeps the alpha value, which the plain QColor constructor would drop; a transparent
// corner would then pass for opaque black. The image must not be null.
QColor topLeft(const QImage& image) {
    return QColor::fromRgba(image.pixel(0, 0));
}

// Goes by colour alone: a pixel inside the drawing that has the colour of the top left corner
// counts as background too.
bool isBackground(const QImage& image, int x, int y) {
    return image.pixel(x, y) == image.pixel(0, 0);
}

} // namespace

class GlyphsTest : public QObject {
    Q_OBJECT

private slots:
    void eachPictureLoadsWithItsSizeAndBackground_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("background");
        const QSize small(16, 16);
        const QSize picture(20, 20);
        const struct {
            const char* name;
            QSize size;
            QColor background;
        } glyphs[] = {
            {"door", small, olive},
            {"door_gray", small, olive},
            {"page", small, purple},
            {"page_gray", small, purple},
            {"ball", QSize(10, 10), olive},
            {"ball_gray", QSize(10, 10), olive},
            {"globe", small, olive},
            {"globe_gray", small, olive},
            {"ok_check", small, transparent},
            {"cancel_cross", small, transparent},
            {"remove_bar", picture, transparent},
            {"add_picture", picture, olive},
            {"add_picture_gray", picture, olive},
            {"remove_picture", picture, olive},
            {"remove_picture_gray", picture, olive},
            {"clear_pictures", picture, olive},
            {"clear_pictures_gray", picture, olive},
            {"default", small, transparent},
            {"default_disabled", small, transparent},
        };
        // The row name is also the file name, so "door" is loaded from :/glyphs/door.xpm, and a
        // failing row names its picture.
        for (const auto& glyph : glyphs) {
            QTest::newRow(glyph.name) << QStringLiteral(":/glyphs/%1.xpm").arg(glyph.name)
                                      << glyph.size << glyph.background;
        }
        // The icon lies in another resource folder and has no background to see through: its top
        // left pixel belongs to the white edge that appIconIsARaisedTile() checks.
        QTest::newRow("app_icon") << QStringLiteral(":/icons/app_icon.xpm") << QSize(32, 32)
                                  << QColor(Qt::white);
    }
    // Visits every pixel once, collecting the colours in use and checking each visible pixel
    // against the display's set.
    void eachPictureLoadsWithItsSizeAndBackground() {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        QFETCH(QColor, background);
        const QImage image = load(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), size);
        QCOMPARE(topLeft(image), background);

        // Transparency counts as one of the 16 entries. A picture with a transparent background
        // can therefore use 15 visible colours at most, while an opaque one may use all 16.
        QSet<QRgb> used;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                used.insert(pixel);
                if (qAlpha(pixel) != 0) {
                    QVERIFY2(qAlpha(pixel) == 255 && displayColours().contains(pixel),
                             qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                }
            }
        }
        QVERIFY(used.size() <= 16);
        QVERIFY2(used.size() > 1, "the picture shows nothing but its background");
    }

    // A shaded copy stands in for its picture: the same outline, drawn in grays only.
    void shadedCopiesMatchTheirPictures_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("copy");
        for (const char* name :
             {"door", "page", "ball", "globe", "add_picture", "remove_picture", "clear_pictures"}) {
            QTest::newRow(name) << QStringLiteral(":/glyphs/%1.xpm").arg(name)
                                << QStringLiteral(":/glyphs/%1_gray.xpm").arg(name);
        }
        // This pair does not follow the "_gray" naming of the others, so it has a row of its own.
        QTest::newRow("default") << QStringLiteral(":/glyphs/default.xpm")
                                 << QStringLiteral(":/glyphs/default_disabled.xpm");
    }
    // The outline is compared in one direction: where the picture draws, the copy has to draw too.
    // The copy may also draw where the picture shows background, as long as that pixel is a gray.
    void shadedCopiesMatchTheirPictures() {
        QFETCH(QString, picture);
        QFETCH(QString, copy);
        const QImage colour = load(picture);
        const QImage gray = load(copy);
        QCOMPARE(gray.size(), colour.size());
        QCOMPARE(topLeft(gray), topLeft(colour));
        for (int y = 0; y < gray.height(); ++y) {
            for (int x = 0; x < gray.width(); ++x) {
                const QString where = QStringLiteral("pixel %1,%2").arg(x).arg(y);
                if (!isBackground(colour, x, y)) {
                    QVERIFY2(!isBackground(gray, x, y), qPrintable(where));
                }
                // Background pixels are left out of the gray test because olive (128, 128, 0) and
                // purple (128, 0, 128) have unequal parts and would fail it.
                if (!isBackground(gray, x, y)) {
                    const QRgb pixel = gray.pixel(x, y);
                    QVERIFY2(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel),
                             qPrintable(where));
                }
            }
        }
    }

    // The forms and the window icon read the compiled-in copies; each must be its file.
    void compiledInPicturesAreTheirFiles() {
        // The icon is named relative to the glyph folder, so one loop serves both: cleanPath()
        // turns :/glyphs/../icons/app_icon.xpm into :/icons/app_icon.xpm.
        const QStringList files = QDir(QStringLiteral(":/glyphs")).entryList() +
                                  QStringList{QStringLiteral("../icons/app_icon.xpm")};
        // Without this check an empty or missing resource folder would leave almost nothing to
        // compare, and the loop would pass.
        QVERIFY(files.size() > 10);
        for (const QString& file : files) {
            const QString path = QDir::cleanPath(QStringLiteral(":/glyphs/") + file);
            // The UTF-8 bytes are a temporary that lives until the end of this statement, so the
            // pointer must not be kept beyond it.
            const QImage compiled = xpmPicture(path.toUtf8().constData()).toImage();
            QVERIFY2(!compiled.isNull(), qPrintable(path));
            QVERIFY2(compiled.convertToFormat(QImage::Format_ARGB32) == load(path),
                     qPrintable(path));
        }
        QCOMPARE(programIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32),
                 load(QStringLiteral(":/icons/app_icon.xpm")));
    }

    // The raised look comes from white on the top and left edges and dark gray on the bottom and
    // right. Positions 2 to 29 are checked on each 32-pixel edge, leaving out the corners where
    // the two colours meet.
    void appIconIsARaisedTile() {
        const QImage icon = load(QStringLiteral(":/icons/app_icon.xpm"));
        const QColor white(Qt::white);
        const QColor darkGray(128, 128, 128);
        for (int i = 2; i < 30; ++i) {
            QCOMPARE(QColor(icon.pixel(i, 0)), white);
            QCOMPARE(QColor(icon.pixel(0, i)), white);
            QCOMPARE(QColor(icon.pixel(i, 31)), darkGray);
            QCOMPARE(QColor(icon.pixel(31, i)), darkGray);
        }
        QCOMPARE(QColor(icon.pixel(2, 2)), QColor(192, 192, 192));
    }

    // The exported icon file is the same picture as the built-in one.
    void exportedIconMatches() {
        const QImage icon = load(QStringLiteral(":/icons/app_icon.xpm"));
        const QImage exported = load(QStringLiteral(VANTRY_ICON_FILE));
        // Comes first because two null images compare equal, so a missing file could otherwise
        // pass.
        QVERIFY(!exported.isNull());
        QCOMPARE(exported, icon);
    }
};

// QTEST_MAIN supplies the application object, which Qt requires before a QPixmap or QIcon can be
// used, as in compiledInPicturesAreTheirFiles().
QTEST_MAIN(GlyphsTest)
#include "glyphs_test.moc"
