// The picture pane: the random pick over the list, bad entries, and placement at start-up.

#include "pictures/Pictures.h"
#include "platform/graphic.h"
#include "platform/image_control.h"
#include "platform/random_source.h"
#include "platform/text_codec.h"
#include "program_fixture.h"
#include "tests/support/modal_answer.h"

#include <QImage>
#include <QTest>

#include <map>

namespace {

// Writes a plain bitmap of one colour and returns its path.
QString writeBitmap(const ProgramFixture& program, const char* name, QColor colour,
                    QSize size = QSize(8, 8)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = program.path(name);
    // The format is given by name, so the file holds a bitmap whatever extension the caller chose.
    image.save(path, "BMP");
    return path;
}

// Draws the picture at its natural size and samples the middle pixel, (4, 4) for the default 8 by
// 8 bitmap. The canvas starts black, a colour no test picture uses, so a picture that draws
// nothing matches none of them.
QColor centreColour(const Graphic& graphic) {
    QImage canvas(graphic.naturalSize(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    graphic.draw(painter, QRectF(QPointF(0, 0), graphic.naturalSize()));
    // The painter must let go of the canvas before its pixels are read and the image is returned
    // from.
    painter.end();
    return canvas.pixelColor(canvas.width() / 2, canvas.height() / 2);
}

} // namespace

// Each test builds its own fixture instead of sharing an init, because the settings and the
// picture list must be on disk before start reads them. ScopedRandomSource then decides which
// entry is picked.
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
};

void PicturePaneTest::anEmptyListClearsThePaneSilently() {
    ProgramFixture program;
    // Set up before start, so that a box during start-up counts as well as one after the click.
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
    // The list is filled directly and the program is never started: RandomPicture needs only
    // PictureList, whose entries are paths in Windows-1252 bytes.
    PictureList.clear();
    for (std::size_t i = 0; i < colours.size(); ++i) {
        PictureList.push_back(toCp1252(writeBitmap(program, names[i], colours[i])));
    }
    // The same path twice is drawn twice as often.
    PictureList.push_back(PictureList.front());
    ScopedRandomSource seeded(20261222u);
    std::map<QRgb, int> counts;
    constexpr int draws = 5000;
    for (int i = 0; i < draws; ++i) {
        const auto picture = RandomPicture();
        QVERIFY(picture);
        ++counts[centreColour(*picture).rgb()];
    }
    // Five entries but four colours, since red is listed twice. This also makes sure that every
    // colour came up at least once.
    QCOMPARE(counts.size(), colours.size());
    // Chi-square against 2/5, 1/5, 1/5, 1/5 with 3 degrees of freedom; 16.27 is the 0.1 %
    // point, so a fair pick fails this with a fixed seed only by a fault.
    const std::map<QRgb, double> expected{{QColor(Qt::red).rgb(), 0.4},
                                          {QColor(Qt::green).rgb(), 0.2},
                                          {QColor(Qt::blue).rgb(), 0.2},
                                          {QColor(Qt::yellow).rgb(), 0.2}};
    double chiSquare = 0;
    for (const auto& [colour, share] : expected) {
        // Red is expected 0.4 * 5000 = 2000 times and the others 1000 times each. A red count of
        // 2040, for example, adds 40 * 40 / 2000 = 0.8 to the sum.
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
    // This is the one entry for which the test writes no file; the others exist and fail for their
    // extension or their contents.
    QTest::newRow("missing file") << QStringLiteral("deleted.bmp");
    QTest::newRow("not a bitmap inside") << QStringLiteral("text.bmp");
}

void PicturePaneTest::entriesThatCannotBeOpenedAreReported() {
    QFETCH(QString, entry);
    ProgramFixture program;
    program.write("picture.jpeg", "x");
    program.write("picture.gif", "GIF89a");
    program.write("picture", "BM");
    program.write("text.bmp", "hello");
    writeBitmap(program, "good.Bmp", Qt::red);
    // The order matters: index 0 is the good picture and index 1 the bad entry, and the two random
    // sources below pick by these numbers.
    const QByteArray list =
        (program.path("good.Bmp") + "\r\n" + program.path(entry.toLatin1().constData()) + "\r\n")
            .toLocal8Bit();
    program.write("VCal02.DAT", list);
    // The first start-up pick shows the good picture, so the pane has one to lose.
    ScopedRandomSource pick([](int) { return 0; });
    program.start();
    QVERIFY(Form1->imgImage->graphic());

    // Takes over from the first source, so the click picks the bad entry. The sources end in
    // reverse order of their making.
    ScopedRandomSource bad([](int) { return 1; });
    QString report;
    ModalAnswer answer([&](QWidget* box) {
        report = box->windowTitle() + QLatin1Char('|') + messageBoxText(box);
        pressButton(box, QStringLiteral("OK"));
    });
    QTest::mouseClick(Form1->btnRandomPicture, Qt::LeftButton);
    QVERIFY(answer.done());
    QCOMPARE(report,
             QStringLiteral("Error|ERROR - CAN'T OPEN IMAGE FILE [Pictures.RandomPicture]"));
    // The good picture must not linger: a failed pick empties the pane.
    QVERIFY(!Form1->imgImage->graphic());
    // The bad entry stays in the list, and closing the program leaves the list file byte for byte
    // as it was.
    QCOMPARE(PictureList.size(), std::size_t(2));
    QVERIFY(Form1->close());
    QCOMPARE(program.read("VCal02.DAT"), list);
}

void PicturePaneTest::aHiddenPaneStillGetsItsPictureAtStartUp() {
    ProgramFixture program;
    program.write("VCalend.INI", "[SETTINGS]\r\nShowPictures=0\r\nImagePosition=2\r\n");
    program.write("VCal02.DAT", writeBitmap(program, "red.bmp", Qt::red).toLocal8Bit());
    program.start();
    // isVisibleTo asks whether the pane would show if Form1 did, so the answer does not depend on
    // the window being shown.
    QVERIFY(!Form1->panPictures->isVisibleTo(Form1));
    QVERIFY(Form1->imgImage->graphic());
    // The setting ImagePosition=2 has to arrive as stretching even though the pane is hidden.
    QVERIFY(Form1->imgImage->stretch());
}

void PicturePaneTest::otherPictureReplacesThePicture() {
    ProgramFixture program;
    const QString red = writeBitmap(program, "red.bmp", Qt::red);
    const QString blue = writeBitmap(program, "blue.bmp", Qt::blue);
    // The lines end in a bare LF here, where other tests use CRLF; the list must load either way.
    program.write("VCal02.DAT", (red + "\n" + blue + "\n").toLocal8Bit());
    ScopedRandomSource first([](int) { return 0; });
    program.start();
    QCOMPARE(centreColour(*Form1->imgImage->graphic()), QColor(Qt::red));
    ScopedRandomSource second([](int) { return 1; });
    Form1->btnRandomPictureClick(Form1->btnRandomPicture);
    QCOMPARE(centreColour(*Form1->imgImage->graphic()), QColor(Qt::blue));
}

void PicturePaneTest::aBadEntryIsReportedAtStartUpEvenWithThePaneHidden() {
    ProgramFixture program;
    program.write("VCalend.INI", "[SETTINGS]\r\nShowPictures=0\r\n");
    program.write("VCal02.DAT", "nowhere.bmp\r\n");
    // Starts as true so that the final check cannot pass unless the answer really ran and saw the
    // window hidden.
    bool windowVisible = true;
    ModalAnswer answer([&](QWidget* box) {
        // Sampled while the box is open: the report comes during start-up, before the main window
        // appears.
        windowVisible = Form1->isVisible();
        pressButton(box, QStringLiteral("OK"));
    });
    program.start();
    QVERIFY(answer.done());
    QVERIFY(!windowVisible);
    QVERIFY(!Form1->imgImage->graphic());
}

QTEST_MAIN(PicturePaneTest)
#include "picture_pane_test.moc"
