// The About box: its form, the hand-over of the site address, and how it closes.

#include "about/Aboutdlg.h"
#include "app/Calwin.h"
#include "app/program_windows.h"
#include "desktop/program_directory.h"
#include "tests/support/modal_answer.h"

#include <QDesktopServices>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Receives the addresses the program hands to the desktop instead of a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival and with repeats, so a test can count the hand-overs as well as
    // compare the addresses.
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this slot at run time by the string "open" given to setUrlHandler.
    // The compiler does not check that string, so a rename here has to be made there too.
    void open(const QUrl& url) { urls << url; }
};

// Qt Test runs init and cleanup around each test function and each data row, so no test sees a box
// that another one has opened or closed.
class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controlsStandWhereTheFormPutsThem_data();
    void controlsStandWhereTheFormPutsThem();
    void textsAndLooks();
    void theSiteButtonHandsTheAddressOverEachTimeAndTheBoxStaysOpen();
    void okAndTheCloseBoxBothCloseWithCancel();
    void noControlTakesTheFocusAndEnterAndEscDoNothing();
    void altSOpensTheSiteAndAltOCloses();
    void aScreenReaderHearsBothButtonsAndTheirKeys();

private:
    // The three members are declared in the order they depend on each other: directory, its use as
    // program directory, windows. Destruction runs the other way round, as cleanup does.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ScopedProgramDirectory> programDir;
    std::unique_ptr<ProgramWindows> windows;
};

void AboutBoxTest::init() {
    dir = std::make_unique<QTemporaryDir>();
    // QTemporaryDir gives its path without a closing slash, so one is added. The directory is set
    // before the windows are made, so that they are built with it in force.
    programDir = std::make_unique<ScopedProgramDirectory>(dir->path().toStdString() + "/");
    windows = std::make_unique<ProgramWindows>();
    windows->createDialogs();
}

// Takes down in the reverse order of init: the windows go while their directory still exists.
void AboutBoxTest::cleanup() {
    windows.reset();
    programDir.reset();
    dir.reset();
}

// One row per control: its object name, its parent's object name, and its place in the parent's
// coordinates. ProgramIcon at 16,16 in Panel1, itself at 8,8, therefore stands at 24,24 in the
// box.
void AboutBoxTest::controlsStandWhereTheFormPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    // The control's name serves twice, as the row's tag in the test log and as the value looked
    // up. The braces in the calls below are x, y, width and height.
    const auto row = [](const char* name, const char* parent, QRect rect) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << rect;
    };
    row("Panel1", "AboutBox", {8, 8, 281, 113});
    row("ProgramIcon", "Panel1", {16, 16, 32, 32});
    row("ProductName", "Panel1", {88, 16, 86, 13});
    row("Version", "Panel1", {88, 40, 65, 13});
    row("Copyright", "Panel1", {8, 80, 175, 13});
    row("btnOk", "AboutBox", {48, 128, 73, 25});
    row("btnSite", "AboutBox", {136, 128, 145, 25});
}

void AboutBoxTest::controlsStandWhereTheFormPutsThem() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    // findChild searches all levels, so it also finds the labels inside Panel1. That is why the
    // direct parent is compared separately.
    auto* widget = AboutBox->findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
    QCOMPARE(AboutBox->size(), QSize(298, 162));
}

void AboutBoxTest::textsAndLooks() {
    QCOMPARE(AboutBox->windowTitle(), QStringLiteral("About"));
    QCOMPARE(AboutBox->ProductName->text(), QStringLiteral("Vantry Calendar"));
    QCOMPARE(AboutBox->Version->text(), QStringLiteral("Version 1.0"));
    QVERIFY(AboutBox->Copyright->text().startsWith(QStringLiteral("Copyright")));
    // pixelSize is -1 for a font set in points, so this also holds the form to a size in pixels.
    QCOMPARE(AboutBox->ProductName->font().pixelSize(), 11);
    QVERIFY(AboutBox->ProductName->font().bold());
    QCOMPARE(AboutBox->ProgramIcon->pixmap().size(), QSize(32, 32));
    QCOMPARE(AboutBox->btnOk->caption(), QStringLiteral("OK"));
    QCOMPARE(AboutBox->btnSite->caption(), siteAddress());
    // The caption was compared with siteAddress() itself, and two empty texts would have passed.
    QVERIFY(!siteAddress().isEmpty());
    // The globe is always in colour: the site button shows no shaded copy.
    QVERIFY(!(AboutBox->btnSite->options() & FlatButton::boMonoDisplay));
    QVERIFY(AboutBox->btnOk->options() & FlatButton::boMonoDisplay);
}

void AboutBoxTest::theSiteButtonHandsTheAddressOverEachTimeAndTheBoxStaysOpen() {
    UrlCatcher catcher;
    // Handlers are kept per scheme, and QUrl::fromUserInput gives http to an address written
    // without one. Both schemes are caught so that no browser starts in either case.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    bool openAfterClicks = false;
    // The answer is set up before the box opens, because the call that shows the box returns only
    // once it is closed.
    ModalAnswer answer([&](QWidget* box) {
        QTest::mouseClick(AboutBox->btnSite, Qt::LeftButton);
        QTest::mouseClick(AboutBox->btnSite, Qt::LeftButton);
        // Noted here and checked after the box has closed: a failing QVERIFY would leave only this
        // lambda, before the click that closes the box.
        openAfterClicks = box->isVisible();
        QTest::mouseClick(AboutBox->btnOk, Qt::LeftButton);
    });
    Form1->btnAboutClick(Form1->btnAbout);
    QVERIFY(answer.done());
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QVERIFY(openAfterClicks);
    QCOMPARE(catcher.urls.size(), 2);
    QCOMPARE(catcher.urls.at(0), QUrl::fromUserInput(siteAddress()));
    QCOMPARE(catcher.urls.at(1), catcher.urls.at(0));
    QVERIFY(!AboutBox->isVisible());
}

// The box has no accepting result: OK and the window frame both make showModal return Cancel.
void AboutBoxTest::okAndTheCloseBoxBothCloseWithCancel() {
    ModalAnswer byOk([](QWidget*) { QTest::mouseClick(AboutBox->btnOk, Qt::LeftButton); });
    QCOMPARE(AboutBox->showModal(), int(ModalForm::Cancel));
    QVERIFY(byOk.done());
    ModalAnswer byFrame([](QWidget* box) { box->close(); });
    QCOMPARE(AboutBox->showModal(), int(ModalForm::Cancel));
    QVERIFY(byFrame.done());
    // The same box shows again.
    ModalAnswer again([](QWidget*) { QTest::mouseClick(AboutBox->btnOk, Qt::LeftButton); });
    Form1->btnAboutClick(Form1->btnAbout);
    QVERIFY(again.done());
}

void AboutBoxTest::noControlTakesTheFocusAndEnterAndEscDoNothing() {
    bool stillOpen = false;
    QWidget* focused = nullptr;
    ModalAnswer answer([&](QWidget* box) {
        // Read while the box is up, since closing it moves the focus elsewhere.
        focused = QApplication::focusWidget();
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(box, Qt::Key_Escape);
        stillOpen = box->isVisible();
        QTest::mouseClick(AboutBox->btnOk, Qt::LeftButton);
    });
    AboutBox->showModal();
    QVERIFY(answer.done());
    QVERIFY(stillOpen);
    QVERIFY(!focused || focused == AboutBox);
}

// The flat buttons take no focus, so their keys are all the keyboard has.
void AboutBoxTest::altSOpensTheSiteAndAltOCloses() {
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    // Starts at -1, which no count can be, so an answer that never ran is not taken for zero
    // addresses.
    int sitesAfterAltS = -1;
    bool openAfterAltS = false;
    bool openAfterPlainLetters = false;
    ModalAnswer answer([&](QWidget* box) {
        // The keys go to the box and not to a button, as they do for a user when no button has the
        // focus.
        QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
        sitesAfterAltS = static_cast<int>(catcher.urls.size());
        openAfterAltS = box->isVisible();
        // Without Alt the letters are no keys of the buttons.
        QTest::keyClick(box, Qt::Key_S);
        QTest::keyClick(box, Qt::Key_O);
        openAfterPlainLetters = box->isVisible();
        // Comes last because it closes the box and so ends showModal.
        QTest::keyClick(box, Qt::Key_O, Qt::AltModifier);
    });
    const int result = AboutBox->showModal();
    QVERIFY(answer.done());
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(sitesAfterAltS, 1);
    QVERIFY(openAfterAltS);
    QVERIFY(openAfterPlainLetters);
    // Comparing the whole list also shows that the plain S added no second address.
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromUserInput(siteAddress())});
    QCOMPARE(result, int(ModalForm::Cancel));
    QVERIFY(!AboutBox->isVisible());
}

// With no control focused a reader announces no button of its own accord; the box's
// description names both, with their keys, from the buttons themselves.
void AboutBoxTest::aScreenReaderHearsBothButtonsAndTheirKeys() {
    const QString description = AboutBox->accessibleDescription();
    for (FlatButton* button : {AboutBox->btnOk, AboutBox->btnSite}) {
        const QString told = button->caption() + QStringLiteral(" button, ") +
                             button->property("accessibleShortcut").toString() + QLatin1Char('.');
        QVERIFY2(description.contains(told), qPrintable(description));
    }
    // The loop builds its text from the buttons' own properties and would accept an empty shortcut
    // on both sides, so the keys are also checked as fixed text.
    QVERIFY(description.contains(QStringLiteral("Alt+O")));
    QVERIFY(description.contains(QStringLiteral("Alt+S")));
}

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
