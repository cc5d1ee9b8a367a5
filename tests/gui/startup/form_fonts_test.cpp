// Form font sizes: applied as the form sets them, so that no widget is ever handed a font at
// the form format's default size (each new font costs a font engine at start-up), and once
// more after the form is built. While a form is built, its root's font stands in for the
// application's.

#include "startup/form_fonts.h"

#include <QApplication>
#include <QFont>
#include <QTest>
#include <QWidget>

#include <memory>
#include <stdexcept>

namespace {

// Records the pixel size of every font the widget is given.
class FontRecorder : public QWidget {
public:
    using QWidget::QWidget;
    QList<int> sizesSeen;

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange) {
            sizesSeen.append(font().pixelSize());
        }
        QWidget::changeEvent(event);
    }
};

// Keeps the default font at the moment it was made: what a widget that lays out text in its
// constructor (a text edit's empty document) lays it out in.
class DefaultFontProbe : public QWidget {
public:
    using QWidget::QWidget;
    const QFont defaultFont;
};

QFont familyOnly(const char* family) {
    QFont font;
    font.setFamilies({QString::fromLatin1(family)});
    return font;
}

constexpr char kSize[] = "fontPixelSize";

} // namespace

class FormFontsTest : public QObject {
    Q_OBJECT

private slots:
    void widgetsNeverSeeTheDefaultSize();
    void aSizeSetBeforeItsFontIsKept();
    void sizesOutsideABuildApplyOnlyWhenAskedFor();
    void widgetsMadeDuringABuildDefaultToTheFormsFont();
    void theApplicationsFontComesBackWhenTheBuildFails();
    void fontsGivenToClassesOfWidgetsOutlastABuild();
};

// The order of a generated form: the parent's font and size, then each child with its own
// font (a family only) and size.
void FormFontsTest::widgetsNeverSeeTheDefaultSize() {
    QWidget form;
    FontRecorder* same = nullptr;
    FontRecorder* smaller = nullptr;
    buildForm(&form, [&] {
        form.setFont(familyOnly("System"));
        form.setProperty(kSize, 13);
        same = new FontRecorder(&form);
        same->setFont(familyOnly("Arial"));
        same->setProperty(kSize, 13);
        smaller = new FontRecorder(&form);
        smaller->setFont(familyOnly("Arial"));
        smaller->setProperty(kSize, 11);
    });
    QCOMPARE(form.font().pixelSize(), 13);
    QCOMPARE(same->font().pixelSize(), 13);
    QCOMPARE(same->font().family(), QStringLiteral("Arial"));
    QCOMPARE(smaller->font().pixelSize(), 11);
    // Every font either widget was handed had the parent's size or its own.
    for (const int seen : same->sizesSeen) {
        QCOMPARE(seen, 13);
    }
    for (const int seen : smaller->sizesSeen) {
        QVERIFY2(seen == 13 || seen == 11, qPrintable(QString::number(seen)));
    }
    QVERIFY(!smaller->sizesSeen.isEmpty());
    QCOMPARE(smaller->sizesSeen.last(), 11);
}

void FormFontsTest::aSizeSetBeforeItsFontIsKept() {
    QWidget form;
    QWidget* label = nullptr;
    buildForm(&form, [&] {
        label = new QWidget(&form);
        label->setProperty(kSize, 15);
        // A family-only font replaces the size the widget had set for itself.
        label->setFont(familyOnly("Times New Roman"));
    });
    QCOMPARE(label->font().pixelSize(), 15);
    QCOMPARE(label->font().family(), QStringLiteral("Times New Roman"));
}

void FormFontsTest::sizesOutsideABuildApplyOnlyWhenAskedFor() {
    QWidget form;
    buildForm(&form, [] {});
    auto later = std::make_unique<QWidget>(&form);
    const int before = later->font().pixelSize();
    later->setProperty(kSize, 21);
    QCOMPARE(later->font().pixelSize(), before);
    applyFormFontSizes(&form);
    QCOMPARE(later->font().pixelSize(), 21);
}

void FormFontsTest::widgetsMadeDuringABuildDefaultToTheFormsFont() {
    const QFont application = QApplication::font();
    QWidget form;
    DefaultFontProbe* beforeTheFormsFont = nullptr;
    DefaultFontProbe* afterIt = nullptr;
    buildForm(&form, [&] {
        beforeTheFormsFont = new DefaultFontProbe(&form);
        form.setFont(familyOnly("Times New Roman"));
        form.setProperty(kSize, 17);
        afterIt = new DefaultFontProbe(&form);
    });
    QCOMPARE(beforeTheFormsFont->defaultFont, application);
    QCOMPARE(afterIt->defaultFont.family(), QStringLiteral("Times New Roman"));
    QCOMPARE(afterIt->defaultFont.pixelSize(), 17);
    // Built, the form keeps its font and the application has its own back.
    QCOMPARE(QApplication::font(), application);
    QCOMPARE(form.font().family(), QStringLiteral("Times New Roman"));
    QCOMPARE(form.font().pixelSize(), 17);
    QCOMPARE(DefaultFontProbe(&form).defaultFont, application);
}

void FormFontsTest::theApplicationsFontComesBackWhenTheBuildFails() {
    const QFont application = QApplication::font();
    QWidget form;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, buildForm(&form, [&] {
                                 form.setFont(familyOnly("Arial"));
                                 form.setProperty(kSize, 19);
                                 throw std::runtime_error("the form failed");
                             }));
    QCOMPARE(QApplication::font(), application);
}

// A desktop theme gives menus, message boxes and tips fonts of their own.
void FormFontsTest::fontsGivenToClassesOfWidgetsOutlastABuild() {
    QFont menuFont = familyOnly("Courier New");
    menuFont.setPointSize(14);
    QApplication::setFont(menuFont, "QMenu");
    QWidget form;
    buildForm(&form, [&] {
        form.setFont(familyOnly("Arial"));
        form.setProperty(kSize, 12);
    });
    QCOMPARE(QApplication::font("QMenu"), menuFont);
}

QTEST_MAIN(FormFontsTest)
#include "form_fonts_test.moc"
