// The picture pane: the random pick over the list, bad entries, and placement at start-up.

#include "core/random_source.h"
#include "core/text_codec.h"
#include "pictures/picture_loader.h"
#include "pictures/Pictures.h"
#include "pictures/reloadable_picture.h"
#include "tests/gui/app/program_fixture.h"
#include "tests/support/modal_answer.h"
#include "widgets/graphic.h"
#include "widgets/image_control.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

#include <map>

#include <sys/stat.h>

namespace {

// Writes a plain bitmap of one colour and returns its path.
QString writeBitmap(const ProgramFixture& program, const char* name, QColor colour,
                    QSize size = QSize(8, 8)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = program.path(name);
    // The format is given outright, so the file holds a BMP whatever extension the name carries,
    // good.Bmp included.
    image.save(path, "BMP");
    return path;
}

// Draws the graphic at its natural size on black and reads the middle pixel, (4, 4) for an 8 x 8
// bitmap. A graphic that paints nothing reads as black, which matches none of the colours the
// tests expect.
QColor centreColour(const Graphic& graphic) {
    QImage canvas(graphic.naturalSize(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    graphic.draw(painter, QRectF(QPointF(0, 0), graphic.naturalSize()));
    painter.end();
    return canvas.pixelColor(canvas.width() / 2, canvas.height() / 2);
}

// A bitmap of stripes and a gradient, so any shift, cut or scaling shows in its pixels.
QString writePattern(const ProgramFixture& program, const char* name, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Red climbs with x, green with y, and blue flips between neighbouring 10-pixel
            // squares. At (40, 10) that is red 280 & 255 = 24, green 30 and blue 255, since 4 + 1
            // is odd.
            image.setPixel(x, y,
                           qRgb((x * 7) & 0xff, (y * 3) & 0xff, ((x / 10 + y / 10) % 2) * 255));
        }
    }
    const QString path = program.path(name);
    image.save(path, "BMP");
    return path;
}

// The pane as an image control showing the picture freshly decoded would show it.
QImage referenceRendering(const QString& path, const ImageControl& pane) {
    // The reference takes its size and placement from the pane, so a difference between the two
    // images can only come from how the picture was kept or drawn. Both sides are converted to
    // RGB32 to be compared in one format.
    ImageControl reference;
    reference.resize(pane.size());
    reference.setCenter(pane.center());
    reference.setStretch(pane.stretch());
    reference.setGraphic(loadPicture(path));
    return reference.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage paneImage() {
    return Form1->imgImage->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Null when the pane is empty and also when it holds another kind of graphic. The pointer does not
// keep the graphic alive, so the tests ask again each time instead of storing it.
const ReloadablePicture* shownReloadable() {
    return dynamic_cast<const ReloadablePicture*>(Form1->imgImage->graphic().get());
}

} // namespace

class PicturePaneTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantry Calendar"));
    }
    void anEmptyListClearsThePaneSilently();
    void thePickIsUniformOverTheEntries();
    void entriesThatCannotBeOpenedAreReported_data();
    void entriesThatCannotBeOpenedAreReported();
    void aHiddenPaneStillGetsItsPictureAtStartUp();
    void otherPictureReplacesThePicture();
    void aBadEntryIsReportedAtStartUpEvenWithThePaneHidden();
    void aLargePictureKeepsOnlyItsRenderingAndLooksTheSame_data();
    void aLargePictureKeepsOnlyItsRenderingAndLooksTheSame();
    void aChangedFileLeavesTheLastRenderingShown();
    void onlyRasterPicturesOfAFileAreReleased();
};

void PicturePaneTest::anEmptyListClearsThePaneSilently() {
    ProgramFixture program;
    // Set up before the start, so that a message box at start-up counts as well as one after the
    // click.
    NoModalExpected guard;
    program.start();
    QVERIFY(!Form1->imgImage->graphic());
    QTest::mouseClick(Form1->btnRandomPicture, Qt::LeftButton);
    QVERIFY(!Form1->imgImage->graphic());
    QVERIFY(guard.clean());
}

void PicturePaneTest::thePickIsUniformOverTheEntries() {
    ProgramFixture program;
    const std::vector<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
    const char* names[] = {"red.bmp", "green.bmp", "blue.bmp", "yellow.bmp"};
    // The list is shared by the whole program and is filled directly here, without starting the
    // program or writing a list file.
    PictureList.clear();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        PictureList.push_back(toNativePath(writeBitmap(program, names[i], colours[i])));
    }
    // The same path twice is drawn twice as often.
    PictureList.push_back(PictureList.front());
    // A fixed seed gives the same draws on every run, so the result cannot vary from one run to
    // the next.
    ScopedRandomSource seeded(20261222u);
    std::map<QRgb, int> counts;
    constexpr int draws = 5000;
    for (int i = 0; i < draws; ++i) {
        const auto picture = RandomPicture();
        QVERIFY(picture);
        // Counting by colour puts both red entries under one key, which is why red is expected in
        // 2 of 5 draws.
        ++counts[centreColour(*picture).rgb()];
    }
    // Checked before the sum below, because counts[colour] would add a missing colour with a count
    // of zero.
    QCOMPARE(counts.size(), colours.size());
    // Chi-square against 2/5, 1/5, 1/5, 1/5 with 3 degrees of freedom; 16.27 is the 0.1 %
    // point, so a fair pick fails this with a fixed seed only by a fault.
    const std::map<QRgb, double> expected{{QColor(Qt::red).rgb(), 0.4},
                                          {QColor(Qt::green).rgb(), 0.2},
                                          {QColor(Qt::blue).rgb(), 0.2},
                                          {QColor(Qt::yellow).rgb(), 0.2}};
    double chiSquare = 0;
    for (const auto& [colour, share] : expected) {
        // Of 5000 draws, red should get 2000 and the others 1000 each. A red count of 2050 would
        // add 50 * 50 / 2000 = 1.25 to the sum.
        const double e = share * draws;
        chiSquare += (counts[colour] - e) * (counts[colour] - e) / e;
    }
    QVERIFY2(chiSquare < 16.27, qPrintable(QString::number(chiSquare)));
}

void PicturePaneTest::entriesThatCannotBeOpenedAreReported_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("four-letter extension") << QStringLiteral("picture.jpeg");
    QTest::newRow("gif") << QStringLiteral("picture.gif");
    QTest::newRow("no extension") << QStringLiteral("picture");
    QTest::newRow("missing file") << QStringLiteral("deleted.bmp");
    QTest::newRow("not a bitmap inside") << QStringLiteral("text.bmp");
    // Sources that never end or would block: each fails at once, with no memory to speak of.
    QTest::newRow("link to /proc/self/pagemap") << QStringLiteral("pagemap.bmp");
    QTest::newRow("link to /dev/zero") << QStringLiteral("zero.ico");
    QTest::newRow("FIFO without a writer") << QStringLiteral("pipe.wmf");
}

void PicturePaneTest::entriesThatCannotBeOpenedAreReported() {
    QFETCH(QString, entry);
    ProgramFixture program;
    // Of the names in the data table, only deleted.bmp is left without a file. The others exist,
    // so they have to be refused for their extension, their content or the kind of file they are.
    program.write("picture.jpeg", "x");
    program.write("picture.gif", "GIF89a");
    program.write("picture", "BM");
    program.write("text.bmp", "hello");
    QVERIFY(QFile::link(QStringLiteral("/proc/self/pagemap"), program.path("pagemap.bmp")));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), program.path("zero.ico")));
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a
    // loader that simply opened it would hang the test.
    QCOMPARE(mkfifo(QFile::encodeName(program.path("pipe.wmf")).constData(), 0600), 0);
    writeBitmap(program, "good.Bmp", Qt::red);
    // The good picture is entry 0 and the bad one entry 1; the fixed picks below rely on this
    // order.
    const QByteArray list =
        (program.path("good.Bmp") + "\r\n" + program.path(entry.toLatin1().constData()) + "\r\n")
            .toLocal8Bit();
    program.write("VCal02.DAT", list);
    // The first start-up pick shows the good picture, so the pane has one to lose.
    ScopedRandomSource pick([](int) { return 0; });
    program.start();
    QVERIFY(Form1->imgImage->graphic());

    // From here on the pick is entry 1, so the click asks for the bad file.
    ScopedRandomSource bad([](int) { return 1; });
    QString report;
    // The answer has to be waiting before the click, because the click opens a modal box and does
    // not return until it is closed.
    ModalAnswer answer([&](QWidget* box) {
        report = box->windowTitle() + QLatin1Char('|') + messageBoxText(box);
        pressButton(box, QStringLiteral("OK"));
    });
    QTest::mouseClick(Form1->btnRandomPicture, Qt::LeftButton);
    QVERIFY(answer.done());
    QCOMPARE(report,
             QStringLiteral("Error|ERROR - CAN'T OPEN IMAGE FILE [Pictures.RandomPicture]"));
    QVERIFY(!Form1->imgImage->graphic());
    // A failed entry stays in the list, and after closing, the list file still holds the same
    // bytes, line ends included.
    QCOMPARE(PictureList.size(), std::size_t(2));
    QVERIFY(Form1->close());
    QCOMPARE(program.read("VCal02.DAT"), list);
}

void PicturePaneTest::aHiddenPaneStillGetsItsPictureAtStartUp() {
    ProgramFixture program;
    program.write("VCalend.INI", "[SETTINGS]\r\nShowPictures=0\r\nImagePosition=2\r\n");
    // The only entry has no line end after it and must still be read.
    program.write("VCal02.DAT", writeBitmap(program, "red.bmp", Qt::red).toLocal8Bit());
    program.start();
    // isVisibleTo tells whether the pane would show if the form did, so the check holds even while
    // the form itself is not on screen.
    QVERIFY(!Form1->panPictures->isVisibleTo(Form1));
    QVERIFY(Form1->imgImage->graphic());
    QVERIFY(Form1->imgImage->stretch());
}

void PicturePaneTest::otherPictureReplacesThePicture() {
    ProgramFixture program;
    const QString red = writeBitmap(program, "red.bmp", Qt::red);
    const QString blue = writeBitmap(program, "blue.bmp", Qt::blue);
    program.write("VCal02.DAT", (red + "\n" + blue + "\n").toLocal8Bit());
    ScopedRandomSource first([](int) { return 0; });
    program.start();
    QCOMPARE(centreColour(*Form1->imgImage->graphic()), QColor(Qt::red));
    ScopedRandomSource second([](int) { return 1; });
    // Calls the click handler directly; the second source makes it pick entry 1, the blue bitmap.
    Form1->btnRandomPictureClick(Form1->btnRandomPicture);
    QCOMPARE(centreColour(*Form1->imgImage->graphic()), QColor(Qt::blue));
}

void PicturePaneTest::aBadEntryIsReportedAtStartUpEvenWithThePaneHidden() {
    ProgramFixture program;
    program.write("VCalend.INI", "[SETTINGS]\r\nShowPictures=0\r\n");
    program.write("VCal02.DAT", "nowhere.bmp\r\n");
    // Starts as true, so the check below passes only if the box really came up and found the form
    // hidden.
    bool windowVisible = true;
    ModalAnswer answer([&](QWidget* box) {
        windowVisible = Form1->isVisible();
        pressButton(box, QStringLiteral("OK"));
    });
    program.start();
    QVERIFY(answer.done());
    QVERIFY(!windowVisible);
    QVERIFY(!Form1->imgImage->graphic());
}

void PicturePaneTest::aLargePictureKeepsOnlyItsRenderingAndLooksTheSame_data() {
    // The number goes into ImagePosition in the settings file, so each row runs the whole path
    // from the setting to the pixels.
    QTest::addColumn<int>("position");
    QTest::newRow("top corner") << 0;
    QTest::newRow("centred") << 1;
    QTest::newRow("stretched") << 2;
}

void PicturePaneTest::aLargePictureKeepsOnlyItsRenderingAndLooksTheSame() {
    QFETCH(int, position);
    ProgramFixture program;
    const QString path = writePattern(program, "large.bmp", QSize(400, 300));
    program.write("VCalend.INI",
                  "[SETTINGS]\r\nImagePosition=" + QByteArray::number(position) + "\r\n");
    program.write("VCal02.DAT", path.toLocal8Bit());
    QVERIFY(program.startShown());
    QVERIFY(shownReloadable() != nullptr);
    const QImage first = paneImage();
    // Rendered once, the pane keeps its rendering and lets the decoded bitmap go.
    QVERIFY(!shownReloadable()->isDecoded());
    QCOMPARE(first, referenceRendering(path, *Form1->imgImage));
    // The size must still be known after the bitmap has been let go.
    QCOMPARE(shownReloadable()->naturalSize(), QSize(400, 300));

    // A taller window gives a taller pane: the picture is read again and drawn anew.
    Form1->resize(Form1->width() + 40, Form1->height() + 120);
    // The new size may arrive only as events are handled, so the check is repeated until the pane
    // is 167 + 120 = 287 high. Its width stays 103 although the form grew by 40.
    QTRY_COMPARE(Form1->imgImage->height(), 167 + 120);
    const QImage taller = paneImage();
    QCOMPARE(taller.size(), QSize(103, 167 + 120));
    QCOMPARE(taller, referenceRendering(path, *Form1->imgImage));
    QVERIFY(!shownReloadable()->isDecoded());
}

void PicturePaneTest::aChangedFileLeavesTheLastRenderingShown() {
    ProgramFixture program;
    const QString path = writePattern(program, "large.bmp", QSize(400, 300));
    program.write("VCal02.DAT", path.toLocal8Bit());
    QVERIFY(program.startShown());
    const QImage first = paneImage();
    // The bitmap must be gone before the file is swapped; otherwise a later draw could come from
    // memory and prove nothing.
    QVERIFY(!shownReloadable()->isDecoded());
    // The file is replaced by another picture: the pane's copy must not change with it.
    QFile::remove(path);
    // The new file has the same name and the same 400 x 300 size, so neither gives the change
    // away.
    writeBitmap(program, "large.bmp", Qt::blue, QSize(400, 300));
    // Must come before the redraw that logs the warning. Qt also fails the test if the message
    // never appears, so this proves that a redraw was tried.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be drawn again"));
    Form1->imgImage->setCenter(true);
    const QImage after = paneImage();
    // The old rendering stays as it was, even though the placement was set anew.
    QCOMPARE(after, first);
    QVERIFY(Form1->imgImage->graphic() != nullptr);
}

namespace {
// A picture that is not a bitmap: it has nothing to release.
class DrawnPicture final : public Graphic {
public:
    QSize naturalSize() const override { return {300, 300}; }
    void draw(QPainter& painter, const QRectF& target) const override {
        painter.fillRect(target, Qt::green);
    }
};
} // namespace

void PicturePaneTest::onlyRasterPicturesOfAFileAreReleased() {
    ProgramFixture program;
    const QString path = writePattern(program, "large.bmp", QSize(300, 200));
    const std::string file = QFile::encodeName(path).toStdString();
    int loads = 0;
    // Counts how often the picture asks for its file. Direct calls to loadPicture in the checks
    // below do not go through it and leave the count alone.
    const auto loader = [&loads, path] {
        ++loads;
        return loadPicture(path);
    };
    // A picture that is no bitmap, or a file that cannot be looked at, is kept as it is.
    const auto drawn = std::make_shared<const DrawnPicture>();
    // Compares the pointers, so the very same object must come back, not a wrapper around it.
    QCOMPARE(ReloadablePicture::load(file, [drawn] { return drawn; }), drawn);
    QVERIFY(dynamic_cast<const ReloadablePicture*>(
                ReloadablePicture::load(file + ".gone", loader).get()) == nullptr);

    // Drops any load made for the missing file, so the counts below belong to one picture alone.
    loads = 0;
    const auto picture = ReloadablePicture::load(file, loader);
    const auto* reloadable = dynamic_cast<const ReloadablePicture*>(picture.get());
    QVERIFY(reloadable != nullptr);
    QCOMPARE(loads, 1);
    QCOMPARE(centreColour(*picture), centreColour(*loadPicture(path)));
    // Still 1 after a draw: the bitmap decoded by load is used as long as it has not been
    // released.
    QCOMPARE(loads, 1);
    // Released, it loads its file again for the next draw, and keeps it until released.
    picture->releaseDecoded();
    QVERIFY(!reloadable->isDecoded());
    QCOMPARE(centreColour(*picture), centreColour(*loadPicture(path)));
    // One load at the beginning and one for the draw after the release.
    QCOMPARE(loads, 2);
    QVERIFY(reloadable->isDecoded());
}

QTEST_MAIN(PicturePaneTest)
#include "picture_pane_test.moc"
