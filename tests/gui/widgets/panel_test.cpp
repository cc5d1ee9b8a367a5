// The panel: its frame and caption as painted, the caption's cheap repaint, its resize
// signal and what it tells assistive technology.

#include "widgets/edge_layout.h"
#include "widgets/panel.h"

#include <QAccessible>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

class CountingPanel : public Panel {
public:
    using Panel::Panel;
    int paints = 0;
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        painted += event->region();
        Panel::paintEvent(event);
    }
};

// Counts the layout requests the window receives.
class LayoutRequests : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            ++count;
        }
        return false;
    }
};

bool isCaptionPixel(QColor c) {
    return c.red() > 150 && c.green() < 100 && c.blue() < 100;
}

// The leftmost and rightmost columns holding caption pixels, or -1 when there are none.
std::pair<int, int> captionColumns(const QImage& image) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (isCaptionPixel(image.pixelColor(x, y))) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// A window holding an aligned ticker-like panel and a second panel beside it.
struct PanelWindow {
    PanelWindow() {
        window.resize(300, 60);
        ticker = new CountingPanel(&window);
        ticker->setProperty("align", QStringLiteral("top"));
        ticker->resize(300, 20);
        other = new CountingPanel(&window);
        other->setGeometry(0, 30, 100, 20);
        installEdgeLayouts(&window);
        window.installEventFilter(&layoutRequests);
        window.show();
    }
    // Lets every pending repaint go through, then starts counting afresh.
    void settle() {
        for (int round = 0; round < 2; ++round) {
            other->paints = 0;
            other->update();
            QTRY_VERIFY(other->paints > 0);
        }
        ticker->paints = 0;
        ticker->painted = QRegion();
        other->paints = 0;
    }
    QWidget window;
    CountingPanel* ticker;
    CountingPanel* other;
    LayoutRequests layoutRequests;
};

QImage grabOf(Panel& panel) {
    return panel.grab().toImage();
}

} // namespace

class PanelTest : public QObject {
    Q_OBJECT

private slots:
    void defaultsAreARaisedCentredPanel() {
        Panel panel;
        QCOMPARE(panel.bevelOuter(), Panel::BevelCut::Raised);
        QCOMPARE(panel.bevelInner(), Panel::BevelCut::NoBevel);
        QCOMPARE(panel.bevelWidth(), 1);
        QCOMPARE(panel.borderWidth(), 0);
        QCOMPARE(panel.alignment(), Panel::TextAlignment::Center);
        QCOMPARE(panel.focusPolicy(), Qt::NoFocus);
        QCOMPARE(panel.contentsRect(), panel.rect().adjusted(1, 1, -1, -1));
    }

    void framesArePaintedFromTheOutside_data() {
        QTest::addColumn<int>("outer");
        QTest::addColumn<int>("inner");
        QTest::addColumn<int>("border");
        QTest::addColumn<int>("bevel");
        // From the top-left corner inwards along the diagonal, then the bottom-right
        // corner inwards: 'L' light, 'D' dark, 'F' face.
        QTest::addColumn<QString>("topLeft");
        QTest::addColumn<QString>("bottomRight");
        QTest::addColumn<int>("inset");
        QTest::newRow("raised") << int(Panel::BevelCut::Raised) << int(Panel::BevelCut::NoBevel)
                                << 0 << 1 << "LF"
                                << "DF" << 1;
        QTest::newRow("lowered") << int(Panel::BevelCut::Lowered) << int(Panel::BevelCut::NoBevel)
                                 << 0 << 1 << "DF"
                                 << "LF" << 1;
        QTest::newRow("none") << int(Panel::BevelCut::NoBevel) << int(Panel::BevelCut::NoBevel) << 0
                              << 1 << "FF"
                              << "FF" << 0;
        QTest::newRow("raised, 2 wide")
            << int(Panel::BevelCut::Raised) << int(Panel::BevelCut::NoBevel) << 0 << 2 << "LLF"
            << "DDF" << 2;
        QTest::newRow("lowered outside, border, raised inside")
            << int(Panel::BevelCut::Lowered) << int(Panel::BevelCut::Raised) << 2 << 1 << "DFFLF"
            << "LFFDF" << 4;
    }
    void framesArePaintedFromTheOutside() {
        QFETCH(int, outer);
        QFETCH(int, inner);
        QFETCH(int, border);
        QFETCH(int, bevel);
        QFETCH(QString, topLeft);
        QFETCH(QString, bottomRight);
        QFETCH(int, inset);
        Panel panel;
        panel.resize(40, 30);
        panel.setBevelOuter(Panel::BevelCut(outer));
        panel.setBevelInner(Panel::BevelCut(inner));
        panel.setBorderWidth(border);
        panel.setBevelWidth(bevel);
        QCOMPARE(panel.contentsRect(), panel.rect().adjusted(inset, inset, -inset, -inset));

        const QImage image = grabOf(panel);
        const QPalette& colours = panel.palette();
        const auto expected = [&colours](QChar code) {
            return code == u'L'   ? colours.color(QPalette::Light)
                   : code == u'D' ? colours.color(QPalette::Dark)
                                  : colours.color(QPalette::Button);
        };
        for (int i = 0; i < topLeft.size(); ++i) {
            QCOMPARE(image.pixel(i, i), expected(topLeft[i]).rgb());
            QCOMPARE(image.pixel(39 - i, 29 - i), expected(bottomRight[i]).rgb());
        }
    }

    void captionIsPlacedByItsAlignment_data() {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // The panel is 120 wide with a one-pixel bevel; "Wx" is far narrower.
        QTest::newRow("left") << int(Panel::TextAlignment::Left) << 1 << 4;
        QTest::newRow("right") << int(Panel::TextAlignment::Right) << 114 << 119;
    }
    void captionIsPlacedByItsAlignment() {
        QFETCH(int, alignment);
        QFETCH(int, from);
        QFETCH(int, to);
        Panel panel;
        panel.resize(120, 20);
        panel.setFontColor(Qt::red);
        panel.setCaption(QStringLiteral("Wx"));
        panel.setAlignment(Panel::TextAlignment(alignment));
        const auto [first, last] = captionColumns(grabOf(panel));
        const int edge =
            Panel::TextAlignment(alignment) == Panel::TextAlignment::Left ? first : last;
        QVERIFY2(edge >= from && edge < to, qPrintable(QString::number(edge)));
    }

    void centredCaptionIsCentred() {
        Panel panel;
        panel.resize(120, 20);
        panel.setFontColor(Qt::red);
        panel.setCaption(QStringLiteral("WWW"));
        const auto [first, last] = captionColumns(grabOf(panel));
        QVERIFY(first > 1);
        QVERIFY(std::abs((first + last) - 119) <= 3);
    }

    void aLongCaptionStaysOnOneLineInsideTheFrame() {
        Panel panel;
        panel.resize(60, 40);
        panel.setFontColor(Qt::red);
        panel.setAlignment(Panel::taLeftJustify);
        panel.setCaption(QStringLiteral("WWWWWWWWWWWWWWWWWWWW"));
        const QImage image = grabOf(panel);
        const QRgb shadow = panel.palette().color(QPalette::Dark).rgb();
        int rowsWithCaption = 0;
        for (int y = 0; y < 40; ++y) {
            QCOMPARE(image.pixel(59, y), shadow);
            bool found = false;
            for (int x = 1; x < 59; ++x) {
                found = found || isCaptionPixel(image.pixelColor(x, y));
            }
            rowsWithCaption += found ? 1 : 0;
        }
        // One line of text, no wrapping onto a second.
        QVERIFY(rowsWithCaption > 0);
        QVERIFY(rowsWithCaption <= panel.fontMetrics().height());
    }

    void theSameCaptionDoesNotRepaint() {
        PanelWindow fixture;
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        fixture.ticker->setCaption(QStringLiteral("a"));
        QTRY_VERIFY(fixture.ticker->paints > 0);
        fixture.settle();

        fixture.ticker->setCaption(QStringLiteral("a"));
        // Once the other panel's repaint has gone through, any repaint of the ticker
        // would have as well.
        fixture.other->update();
        QTRY_VERIFY(fixture.other->paints > 0);
        QCOMPARE(fixture.ticker->paints, 0);
    }

    void aNewCaptionRepaintsOnlyThePanel() {
        PanelWindow fixture;
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        fixture.settle();
        fixture.layoutRequests.count = 0;
        const QRect place = fixture.ticker->geometry();

        fixture.ticker->setCaption(QStringLiteral("ab"));
        QTRY_VERIFY(fixture.ticker->paints > 0);
        QCOMPARE(fixture.other->paints, 0);
        QCOMPARE(fixture.layoutRequests.count, 0);
        QCOMPARE(fixture.ticker->geometry(), place);
    }

    // A caption grown towards a prepared text is drawn from that text's one layout; every
    // beginning must look exactly as the same caption drawn on its own.
    void aPreparedCaptionLooksAsAPlainOne_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QStringLiteral("Dentist at nine, then the garage");
        QTest::newRow("kerning pairs") << QStringLiteral("AVAWAY To. Wy; LT");
        QTest::newRow("overhangs and ligature candidates") << QStringLiteral("jfj ffi fl f) (j");
        QTest::newRow("accents and euro") << QStringLiteral("Caf\u00e9 \u20ac5 \u00c5ngstr\u00f6m");
        QTest::newRow("tab falls back") << QStringLiteral("a\tb");
        QTest::newRow("wider than the line") << QStringLiteral("W").repeated(60);
    }
    void aPreparedCaptionLooksAsAPlainOne() {
        QFETCH(QString, text);
        Panel prepared;
        Panel plain;
        for (Panel* panel : {&prepared, &plain}) {
            panel->setAlignment(Panel::taLeftJustify);
            panel->setBevelOuter(Panel::BevelCut::Lowered);
            panel->setFont(QFont(QStringLiteral("Arial")));
            panel->resize(200, 17);
        }
        prepared.prepareCaption(text);
        for (qsizetype length = 1; length <= text.size(); ++length) {
            prepared.setCaption(text.left(length));
            plain.setCaption(text.left(length));
            QVERIFY2(grabOf(prepared) == grabOf(plain), qPrintable(text.left(length)));
        }
    }

    void aGrowingCaptionRepaintsOnlyItsNewCharacters() {
        PanelWindow fixture;
        fixture.ticker->setAlignment(Panel::taLeftJustify);
        const QString text = QStringLiteral("Dentist at nine");
        fixture.ticker->prepareCaption(text);
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
        fixture.ticker->setCaption(text.left(8));
        QTRY_VERIFY(fixture.ticker->paints > 0);
        fixture.settle();

        fixture.ticker->setCaption(text.left(9));
        QTRY_VERIFY(fixture.ticker->paints > 0);
        const QFontMetrics metrics(fixture.ticker->font());
        const int newLeft =
            fixture.ticker->contentsRect().x() + metrics.horizontalAdvance(text.left(8));
        const QRect repainted = fixture.ticker->painted.boundingRect();
        QVERIFY2(repainted.width() < metrics.horizontalAdvance(QLatin1Char('a')) + 6,
                 qPrintable(QStringLiteral("repainted %1 wide").arg(repainted.width())));
        QVERIFY(repainted.left() <= newLeft && repainted.right() >= newLeft);

        // Typed out step by step, each step repainting only its new characters, the line on
        // the screen is the line painted whole.
        for (qsizetype length = 10; length <= text.size(); ++length) {
            fixture.settle();
            fixture.ticker->setCaption(text.left(length));
            QTRY_VERIFY(fixture.ticker->paints > 0);
        }
        fixture.settle();
        const QImage onScreen = QGuiApplication::primaryScreen()
                                    ->grabWindow(fixture.window.winId())
                                    .toImage()
                                    .copy(fixture.ticker->geometry())
                                    .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen, grabOf(*fixture.ticker).convertToFormat(QImage::Format_RGB32));

        // Emptying the line, or a caption it was not prepared for, repaints it whole.
        fixture.settle();
        fixture.ticker->setCaption(QString());
        QTRY_VERIFY(fixture.ticker->paints > 0);
        QCOMPARE(fixture.ticker->painted.boundingRect(), fixture.ticker->rect());
        fixture.settle();
        fixture.ticker->setCaption(QStringLiteral("other"));
        QTRY_VERIFY(fixture.ticker->paints > 0);
        QCOMPARE(fixture.ticker->painted.boundingRect(), fixture.ticker->rect());
    }

    void resizedIsRaisedForEveryResizeTheFirstIncluded() {
        QWidget window;
        auto* panel = new Panel(&window);
        panel->setGeometry(0, 0, 50, 20);
        QSignalSpy resized(panel, &Panel::resized);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(resized.count(), 1);
        panel->resize(60, 20);
        QCOMPARE(resized.count(), 2);
        panel->resize(60, 20);
        QCOMPARE(resized.count(), 2);
    }

    void accessibleNameIsTheCaption() {
        QWidget window;
        auto* panel = new Panel(&window);
        panel->setCaption(QStringLiteral("13:05:05"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(panel);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("13:05:05"));
        QCOMPARE(accessible->role(), QAccessible::StaticText);
        panel->setCaption(QStringLiteral("13:05:06"));
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("13:05:06"));
        panel->setAccessibleName(QStringLiteral("Clock"));
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Clock"));

        // A panel holding controls is a pane.
        new Panel(panel);
        QCOMPARE(accessible->role(), QAccessible::Pane);
    }

    void fontColorIsTheWindowText() {
        Panel panel;
        panel.setFontColor(QColor(128, 0, 0));
        QCOMPARE(panel.fontColor(), QColor(128, 0, 0));
        QCOMPARE(panel.palette().color(QPalette::WindowText), QColor(128, 0, 0));
    }
};

QTEST_MAIN(PanelTest)
#include "panel_test.moc"
