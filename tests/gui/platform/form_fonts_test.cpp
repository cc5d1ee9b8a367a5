// Form font sizes: applied as the form sets them, so that no widget is ever handed a font at
// the form format's default size (each new font costs a font engine at start-up), and once
// more after the form is built.

#include "platform/form_fonts.h"

#include <QFont>
#include <QTest>
#include <QWidget>

#include <memory>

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

QTEST_MAIN(FormFontsTest)
#include "form_fonts_test.moc"
