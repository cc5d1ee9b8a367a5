// Under a dark desktop theme the windows keep the light palette their fixed colours were
// chosen for: black and maroon captions stay readable on their light panels. The theme
// speaks before the program starts (the style's own standard palette is dark already, as
// under the GTK, KDE and qt6ct plug-ins) and again while it runs.

#include "desktop/application.h"
#include "program_fixture.h"
#include "widgets/light_palette.h"
#include "widgets/panel.h"
#include "widgets/timer16.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The relative luminance of a colour, as contrast ratios are reckoned for legibility.
double luminance(QRgb rgb) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a caption on its panel, as drawn: the panel's background next to its
// bevel, against the pixel of the text that differs most from it.
double captionContrast(Panel* panel) {
    const QImage image = panel->grab().toImage();
    const QRgb background = image.pixel(image.width() - 4, image.height() / 2);
    double best = 1.0;
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            best = std::max(best, contrast(image.pixel(x, y), background));
        }
    }
    return best;
}

QPalette darkDesktopPalette() {
    QPalette dark(QColor(53, 53, 53), QColor(42, 42, 42));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    return dark;
}

// Fusion as a dark desktop theme leaves it: its standard palette is the theme's.
class DarkDesktopStyle : public QProxyStyle {
public:
    DarkDesktopStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    QPalette standardPalette() const override { return darkDesktopPalette(); }
};

} // namespace

class DarkThemeTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // Qt's own light Fusion colours, read before the desktop turns dark.
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        qtLight = fusion->standardPalette();
        QApplication::setStyle(new DarkDesktopStyle);
        QApplication::setPalette(darkDesktopPalette());
        registerFormFontSubstitutions();
        // As the program's Application does at its start.
        keepLightPalette(*qApp);
    }
    void theLightPaletteIsQtsOwn();
    void captionsKeepTheirContrastUnderADarkTheme();

private:
    QPalette qtLight;
};

// Every colour of every group is Qt's light one, so a light desktop looks as before, and
// the application uses it although the style's standard palette was dark.
void DarkThemeTest::theLightPaletteIsQtsOwn() {
    const QPalette ours = lightPalette();
    const QPalette used = QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            const QString where = QStringLiteral("group %1 role %2").arg(group).arg(role);
            QVERIFY2(ours.color(g, r).rgba() == qtLight.color(g, r).rgba(), qPrintable(where));
            QVERIFY2(used.color(g, r).rgba() == ours.color(g, r).rgba(), qPrintable(where));
        }
    }
}

void DarkThemeTest::captionsKeepTheirContrastUnderADarkTheme() {
    ProgramFixture program;
    program.write("VCalend.INI", "[DATES]\r\n1106=Call Anna about the garden\r\n");
    const QPalette light = QApplication::palette();
    QVERIFY(luminance(light.color(QPalette::Button).rgb()) > 0.5);
    // The desktop turns dark, as a theme change replaces the application's palette.
    QApplication::setPalette(darkDesktopPalette());
    QCoreApplication::processEvents();
    QVERIFY(program.startShown());
    QCOMPARE(QApplication::palette().color(QPalette::Button), light.color(QPalette::Button));
    QCOMPARE(QApplication::palette().color(QPalette::Window), light.color(QPalette::Window));

    Form1->CalCalendar->setDay(6);
    for (int tick = 0; tick < 12; ++tick) {
        Form1->timScrollTimer(Form1->timScroll);
    }
    QVERIFY(!Form1->panString->caption().isEmpty());
    const double ticker = captionContrast(Form1->panString);
    const double heading = captionContrast(Form1->panDate);
    const double clock = captionContrast(Form1->panTime);
    QVERIFY2(ticker >= 7.0, qPrintable(QString::number(ticker)));
    QVERIFY2(heading >= 4.5, qPrintable(QString::number(heading)));
    QVERIFY2(clock >= 4.5, qPrintable(QString::number(clock)));

    // The notes keep their white page with black text.
    QCOMPARE(Form1->txtNotes->palette().color(QPalette::Base), light.color(QPalette::Base));
}

QTEST_MAIN(DarkThemeTest)
#include "dark_theme_test.moc"
