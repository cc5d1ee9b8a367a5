// The main window as its form lays it out: every control's kind, parent, place, size, font
// and caption, the tab order, and how the layout follows the window.

#include "program_fixture.h"

#include <QTest>

// Starts a fresh program for each test and each data row and compares its live widgets with the
// values expected of the form. init() builds the fixture and shows the window, the tests reach it
// through the global Form1 or look a control up by object name, and cleanup() destroys it. The
// functions ending in _data fill the tables that the tests of the same name fetch row by row. Some
// tests resize the window or hide panes, so one window could not serve them all.
class MainWindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantry Calendar"));
    }
    void init();
    void cleanup();
    void controlsStandWhereTheFormPutsThem_data();
    void controlsStandWhereTheFormPutsThem();
    void fontsAndCaptions_data();
    void fontsAndCaptions();
    void listsHoldTheirItems();
    void tabOrderSkipsEverythingButTheFourInputs();
    void tickerLineFollowsTheWindowWidth();
    void hiddenPanesLeaveTheirRoomToTheCalendar();

private:
    QWidget* control(const char* name) const;
    std::unique_ptr<ProgramFixture> program;
};

void MainWindowLayoutTest::init() {
    program = std::make_unique<ProgramFixture>();
    QVERIFY(program->startShown());
}

void MainWindowLayoutTest::cleanup() {
    // The assignment in init() builds the new fixture before it drops the old one, so without this
    // reset two programs would exist at once and share the global Form1.
    program.reset();
}

QWidget* MainWindowLayoutTest::control(const char* name) const {
    // The search goes through all levels below Form1, so nested controls are found without naming
    // their panel. An unknown name gives null, which callers check before use.
    return Form1->findChild<QWidget*>(QLatin1String(name));
}

void MainWindowLayoutTest::controlsStandWhereTheFormPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    const auto row = [](const char* name, const char* kind, const char* parent, QRect rect) {
        // The name serves as row tag and as first column, so a failure report names the control at
        // once.
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind)
                            << QString::fromLatin1(parent) << rect;
    };
    // Each rectangle is relative to the parent in the same row. Panel3 starts at y 247, so
    // btnToday at y 16 stands at y 263 of the window. The outer panes fill the form exactly: 57 +
    // 190 + 48 = 295 high and 105 + 223 + 146 = 474 wide.
    row("Panel1", "Panel", "Form1", {0, 0, 474, 57});
    row("ExplorerButton1", "FlatButton", "Panel1", {0, 8, 41, 41});
    row("panTime", "Panel", "Panel1", {176, 8, 137, 17});
    row("btnAbout", "FlatButton", "Panel1", {320, 0, 73, 17});
    row("btnOptions", "FlatButton", "Panel1", {320, 16, 73, 17});
    row("panString", "Panel", "Panel1", {40, 32, 419, 17});
    row("Panel3", "Panel", "Form1", {0, 247, 474, 48});
    row("Label1", "QLabel", "Panel3", {8, 0, 31, 16});
    row("Label2", "QLabel", "Panel3", {120, 0, 36, 16});
    row("cmbYear", "PickList", "Panel3", {8, 16, 105, 24});
    row("cmbMonth", "PickList", "Panel3", {120, 16, 105, 24});
    row("btnToday", "FlatButton", "Panel3", {232, 16, 57, 25});
    row("btnAddDate", "FlatButton", "Panel3", {304, 16, 145, 25});
    row("txtNotes", "NotesMemo", "Form1", {328, 57, 146, 190});
    row("panPictures", "Panel", "Form1", {0, 57, 105, 190});
    // The picture and Panel2 leave a one-pixel edge inside panPictures: 1 + 167 + 21 + 1 = 190
    // high, 1 + 103 + 1 = 105 wide.
    row("imgImage", "ImageControl", "panPictures", {1, 1, 103, 167});
    row("Panel2", "Panel", "panPictures", {1, 168, 103, 21});
    row("btnRandomPicture", "FlatButton", "Panel2", {8, 0, 89, 17});
    row("panCalendar", "Panel", "Form1", {105, 57, 223, 190});
    row("panDate", "Panel", "panCalendar", {0, 0, 223, 17});
    row("CalCalendar", "MonthCalendar", "panCalendar", {0, 17, 223, 173});
}

void MainWindowLayoutTest::controlsStandWhereTheFormPutsThem() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    // The rectangles in the table hold only at this size, so a form that started at another size
    // fails here first.
    QCOMPARE(Form1->size(), QSize(474, 295));
    QWidget* widget = control(name.toLatin1().constData());
    QVERIFY2(widget, qPrintable(name));
    // inherits() also accepts a subclass of the named kind.
    QVERIFY(widget->inherits(kind.toLatin1().constData()));
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), geometry);
}

void MainWindowLayoutTest::fontsAndCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("caption");
    const auto row = [](const char* name, const char* family, bool bold, const char* caption) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(family) << bold
                            << QString::fromLatin1(caption);
    };
    // The time here and the date in the panDate row are fixed text, so they match only while the
    // started program takes its clock from the fixture and not from the machine.
    row("panTime", "Arial", false, "13:05:05");
    row("btnAbout", "Arial", false, "About...");
    row("btnOptions", "Arial", false, "Options...");
    row("panString", "Arial", false, "");
    row("Label1", "Arial", false, "Year:");
    row("Label2", "Arial", false, "Month");
    row("btnToday", "Arial", false, "Today");
    row("btnAddDate", "Arial", false, "Add/Edit Message");
    row("btnRandomPicture", "Arial", false, "Other picture");
    row("panDate", "Arial", true, "[2000-November-05]");
    row("CalCalendar", "Arial", false, "");
    row("txtNotes", "System", false, "");
}

void MainWindowLayoutTest::fontsAndCaptions() {
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(bool, bold);
    QFETCH(QString, caption);
    QWidget* widget = control(name.toLatin1().constData());
    QVERIFY(widget);
    QCOMPARE(widget->font().family(), family);
    QCOMPARE(widget->font().pixelSize(), 13);
    QCOMPARE(widget->font().bold(), bold);
    // The caption property goes first and text is the fallback: a QLabel has no caption, so Label1
    // is compared through text. A widget with neither yields an invalid value and skips the
    // comparison.
    const QVariant text = widget->property("caption").isValid() ? widget->property("caption")
                                                                : widget->property("text");
    // The memo's text is its content, not a caption, so only its font is checked.
    if (text.isValid() && !widget->inherits("NotesMemo")) {
        QCOMPARE(text.toString(), caption);
    }
}

void MainWindowLayoutTest::listsHoldTheirItems() {
    QCOMPARE(Form1->cmbYear->count(), 201);
    QCOMPARE(Form1->cmbYear->itemText(0), QStringLiteral("1900"));
    QCOMPARE(Form1->cmbYear->itemText(200), QStringLiteral("2100"));
    // The index is the year minus 1900, so 100 stands for 2000; both ends count, which makes 201
    // entries.
    QCOMPARE(Form1->cmbYear->currentIndex(), 100);
    QCOMPARE(Form1->cmbMonth->count(), 12);
    QCOMPARE(Form1->cmbMonth->itemText(10), QStringLiteral("Novemer"));
    // Months count from zero here, so November is 10.
    QCOMPARE(Form1->cmbMonth->currentIndex(), 10);
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Vantry Calendar"));
}

void MainWindowLayoutTest::tabOrderSkipsEverythingButTheFourInputs() {
    // QApplication::focusWidget() is null unless a window of the program is active, and the loop
    // below dereferences it.
    Form1->activateWindow();
    Form1->cmbYear->setFocus();
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        // The name is noted before Tab is sent, so the fourth Tab has already moved on when the
        // loop ends, and the later check proves that the order wraps round.
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, (QStringList{QStringLiteral("cmbYear"), QStringLiteral("cmbMonth"),
                                   QStringLiteral("txtNotes"), QStringLiteral("CalCalendar")}));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmbYear"));

    // A hidden control drops out of the order: Tab from the month now goes straight to the
    // calendar.
    Form1->txtNotes->hide();
    Form1->cmbMonth->setFocus();
    QTest::keyClick(Form1->cmbMonth, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("CalCalendar"));
}

void MainWindowLayoutTest::tickerLineFollowsTheWindowWidth() {
    const QPoint about = Form1->btnAbout->pos();
    const QPoint options = Form1->btnOptions->pos();
    Form1->resize(574, 295);
    // The line keeps its distance to both edges: 474 - 419 = 55 pixels are taken, so a width of
    // 574 leaves 519.
    QTRY_COMPARE(Form1->panString->width(), 519);
    QCOMPARE(Form1->btnAbout->pos(), about);
    QCOMPARE(Form1->btnOptions->pos(), options);
    // A top panel narrower than the line's start leaves no line to show.
    Form1->resize(40, 295);
    // The same sum gives 40 - 55 = -15, which must end as 0.
    QTRY_COMPARE(Form1->panString->width(), 0);
}

void MainWindowLayoutTest::hiddenPanesLeaveTheirRoomToTheCalendar() {
    Form1->txtNotes->hide();
    // The notes' 146 pixels go to the calendar on its right, so its left edge stays at 105.
    QTRY_COMPARE(Form1->panCalendar->geometry(), QRect(105, 57, 223 + 146, 190));
    Form1->panPictures->hide();
    QTRY_COMPARE(Form1->panCalendar->geometry(), QRect(0, 57, 223 + 146 + 105, 190));
    Form1->resize(474, 395);
    // Extra height goes to the middle band alone: 395 - 57 - 48 = 290, with Panel3 moved down to
    // 347 at its old height.
    QTRY_COMPARE(Form1->panCalendar->height(), 290);
    QCOMPARE(Form1->Panel3->geometry(), QRect(0, 347, 474, 48));
}

QTEST_MAIN(MainWindowLayoutTest)
#include "main_window_layout_test.moc"
