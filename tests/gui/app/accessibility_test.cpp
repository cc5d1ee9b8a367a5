// The program's windows as a screen reader reads them: roles and names of the windows and
// of every control a user can reach, no internal object name anywhere, the message boxes
// as alerts, the message dialog telling its day, and what the ticker and the date lists
// tell a reader.

#include "about/Aboutdlg.h"
#include "calendar/Inputdlg.h"
#include "core/text_codec.h"
#include "desktop/message_dialogs.h"
#include "options/Optdlg.h"
#include "program_fixture.h"
#include "tests/support/accessibility_listener.h"
#include "tests/support/modal_answer.h"
#include "widgets/spin_edit.h"
#include "widgets/timer16.h"

#include <QAccessible>
#include <QLineEdit>
#include <QSet>
#include <QTest>
#include <QToolButton>

// Reads the program's windows through Qt's accessibility interfaces and compares the roles, names,
// descriptions and announcements with fixed texts. Each test starts its own ProgramFixture, after
// writing any calendar file it needs, and then reaches the windows through their globals. What a
// window offers is read by walking its tree of interfaces, while what is announced is gathered by
// an AccessibilityListener made after the start, so that start-up events stay out. Modal boxes are
// inspected from a ModalAnswer set up before the call that opens them. CodePage is declared as a
// metatype so that it can be a column of test data.
Q_DECLARE_METATYPE(CodePage)

namespace {

// Holds copies of what one interface told, so the list can be examined without going back to the
// interfaces.
struct Spoken {
    QAccessible::Role role;
    QString name;
    QAccessible::State state;
};

// Every interface of a window's tree, depth first. The lists' dropped-down entries are left
// out: they are the lists' items, named by their texts.
void collect(QAccessibleInterface* iface, QList<Spoken>& into, int depth = 0) {
    // An object without an interface ends its branch here. The depth limit keeps the walk finite
    // even if a tree should lead back into itself.
    if (iface == nullptr || depth > 12) {
        return;
    }
    // Recorded before the look at its children, so a parent stands ahead of them and a combo box
    // is itself in the list although its entries are not.
    into.append({iface->role(), iface->text(QAccessible::Name), iface->state()});
    if (iface->role() == QAccessible::ComboBox) {
        return;
    }
    for (int i = 0; i < iface->childCount(); ++i) {
        collect(iface->child(i), into, depth + 1);
    }
}

// The window itself comes first in the list. The list is empty if the window has no interface, so
// a caller that only loops over it checks nothing in that case.
QList<Spoken> treeOf(QWidget* window) {
    QList<Spoken> spoken;
    collect(QAccessible::queryAccessibleInterface(window), spoken);
    return spoken;
}

// Takes in descendants at all levels, and plain objects as well as widgets, so that a name
// borrowed from an action or a timer would be noticed too.
QSet<QString> objectNamesOf(const QList<QWidget*>& windows) {
    QSet<QString> names;
    for (QWidget* window : windows) {
        names.insert(window->objectName());
        for (QObject* child : window->findChildren<QObject*>()) {
            // Many child objects have no name. An empty string in the set would make each nameless
            // element look as if it spoke an object name.
            if (!child->objectName().isEmpty()) {
                names.insert(child->objectName());
            }
        }
    }
    return names;
}

// The widget must not be null and must have an interface, as the result is used without a check.
QString nameOf(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Built anew at each call, because the globals belong to the program running at that moment. Call
// it only after the fixture has started.
QList<QWidget*> programWindows() {
    return {Form1, frmInput, frmOptions, AboutBox};
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantry Calendar"));
    }
    void windowsAreAFrameAndDialogsNamedByTheirCaptions();
    void reachableControlsHaveTheirNames_data();
    void reachableControlsHaveTheirNames();
    void everyReachableControlIsNamedAndNoObjectNameIsSpoken();
    void flatButtonsTellTheirKeys();
    void messageBoxesAreAlertsWithTheirText();
    void theMessageDialogTellsItsDay();
    void theTickerIsNamedOnceByTheWholeMessage();
    void theClockIsReadWithoutAnnouncingEverySecond();
    void theListsMoveTheReaderToTheNewDay();
    void theGridReadsMessagesInTheFilesCodePage_data();
    void theGridReadsMessagesInTheFilesCodePage();
};

void AccessibilityTest::windowsAreAFrameAndDialogsNamedByTheirCaptions() {
    ProgramFixture program;
    program.start();
    const struct {
        QWidget* window;
        QAccessible::Role role;
        const char* name;
    } windows[] = {{Form1, QAccessible::Window, "Vantry Calendar"},
                   {frmInput, QAccessible::Dialog, "Calendar"},
                   {frmOptions, QAccessible::Dialog, "Options"},
                   {AboutBox, QAccessible::Dialog, "About"}};
    for (const auto& w : windows) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w.window);
        // The roles are compared as words, so that a failure prints two readable names instead of
        // two numbers.
        QCOMPARE(roleName(iface->role()), roleName(w.role));
        QCOMPARE(iface->text(QAccessible::Name), QLatin1String(w.name));
    }
}

// A control is written as window/object, or as the object alone when it is in Form1:
// "frmOptions/field" is the object "field" inside frmOptions. The expected names are literals, so
// changing a caption in the program means changing its row here.
void AccessibilityTest::reachableControlsHaveTheirNames_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("year list") << "cmbYear"
                               << "Year";
    QTest::newRow("month list") << "cmbMonth"
                                << "Month";
    QTest::newRow("notes") << "txtNotes"
                           << "Notes";
    QTest::newRow("calendar pane") << "panCalendar"
                                   << "Calendar";
    QTest::newRow("close button") << "ExplorerButton1"
                                  << "Close";
    QTest::newRow("Today") << "btnToday"
                           << "Today";
    QTest::newRow("Add/Edit Message") << "btnAddDate"
                                      << "Add/Edit Message";
    QTest::newRow("Other picture") << "btnRandomPicture"
                                   << "Other picture";
    QTest::newRow("About...") << "btnAbout"
                              << "About...";
    QTest::newRow("Options...") << "btnOptions"
                                << "Options...";
    // The field and its two arrows each carry the purpose in their names, since "up" alone would
    // not tell a listener what goes up.
    QTest::newRow("speed field") << "frmOptions/field"
                                 << "Scroll speed";
    QTest::newRow("speed up arrow") << "frmOptions/upButton"
                                    << "Scroll speed up";
    QTest::newRow("speed down arrow") << "frmOptions/downButton"
                                      << "Scroll speed down";
    QTest::newRow("picture list") << "frmOptions/lstPictures"
                                  << "Pictures";
    QTest::newRow("add picture") << "frmOptions/btnAddPicture"
                                 << "Add picture";
    QTest::newRow("remove picture") << "frmOptions/btnRemovePicture"
                                    << "Remove selected picture";
    QTest::newRow("clear pictures") << "frmOptions/btnClearPictures"
                                    << "Clear pictures";
    QTest::newRow("OK of the options") << "frmOptions/OKBtn"
                                       << "OK";
    QTest::newRow("Default") << "frmOptions/btnDefault"
                             << "[Default]";
    QTest::newRow("Show Notes") << "frmOptions/chkShowNotes"
                                << "Show Notes";
    QTest::newRow("position group") << "frmOptions/optPicturePosition"
                                    << "Picture position";
    QTest::newRow("About's OK") << "AboutBox/btnOk"
                                << "OK";
    QTest::newRow("site") << "AboutBox/btnSite"
                          << "www.vantry.org";
    QTest::newRow("Remove") << "frmInput/btnRemove"
                            << "Remove";
}

void AccessibilityTest::reachableControlsHaveTheirNames() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    ProgramFixture program;
    program.start();
    // Form1 stays the place to search when the row names no window.
    QWidget* window = Form1;
    QString objectName = control;
    if (control.contains(QLatin1Char('/'))) {
        // section(…, 0, 0) is the part before the first slash, and section(…, 1) all that follows
        // it: "AboutBox/btnOk" gives "AboutBox" and "btnOk".
        const QString windowName = control.section(QLatin1Char('/'), 0, 0);
        objectName = control.section(QLatin1Char('/'), 1);
        for (QWidget* w : programWindows()) {
            if (w->objectName() == windowName) {
                window = w;
            }
        }
    }
    auto* widget = window->findChild<QWidget*>(objectName);
    QVERIFY2(widget != nullptr, qPrintable(control));
    QCOMPARE(nameOf(widget), name);
}

// Works in two passes. The message dialog is read while it is open, as its edit box gets its name
// only for a showing; after that all four windows are walked.
void AccessibilityTest::everyReachableControlIsNamedAndNoObjectNameIsSpoken() {
    ProgramFixture program;
    QVERIFY(program.startShown());
    const QSet<QString> objectNames = objectNamesOf(programWindows());
    // The message dialog's edit box is named by the caption above it, which the flow sets
    // before every showing.
    ModalAnswer dialog([&](QWidget* box) {
        QCOMPARE(nameOf(frmInput->txtText), QStringLiteral("Enter new message:"));
        for (const Spoken& s : treeOf(box)) {
            QVERIFY2(!objectNames.contains(s.name), qPrintable(s.name));
        }
        pressButton(box, QStringLiteral("Cancel"));
    });
    Form1->btnAddDateClick(Form1->btnAddDate);
    QVERIFY(dialog.done());

    // Roles that need a name wherever they occur. Plain labels are not among them, so a label may
    // be nameless unless it can take the focus.
    const QSet<QAccessible::Role> controls{
        QAccessible::Button,       QAccessible::ComboBox, QAccessible::EditableText,
        QAccessible::List,         QAccessible::CheckBox, QAccessible::RadioButton,
        QAccessible::Table,        QAccessible::Window,   QAccessible::Dialog,
        QAccessible::ColumnHeader, QAccessible::Grouping};
    for (QWidget* window : programWindows()) {
        // Counts the elements that were held to the rule, because an empty tree would otherwise
        // pass without one check.
        int named = 0;
        for (const Spoken& s : treeOf(window)) {
            QVERIFY2(!objectNames.contains(s.name),
                     qPrintable(QStringLiteral("%1 speaks the object name %2")
                                    .arg(window->objectName(), s.name)));
            // The focusable state brings in controls whose role is not in the set above.
            if (controls.contains(s.role) || s.state.focusable) {
                // Cells are let off: they get here only by being focusable, and one without a name
                // is accepted.
                QVERIFY2(!s.name.isEmpty() || (s.role == QAccessible::Cell),
                         qPrintable(QStringLiteral("%1: an unnamed %2")
                                        .arg(window->objectName(), roleName(s.role))));
                ++named;
            }
        }
        QVERIFY(named > 0);
    }
}

// Flat buttons are drawn without their keys being part of the caption, so the key is read from the
// interface's Accelerator text.
void AccessibilityTest::flatButtonsTellTheirKeys() {
    ProgramFixture program;
    program.start();
    const struct {
        QWidget* button;
        const char* key;
    } buttons[] = {{Form1->btnToday, "Ctrl+T"},
                   {Form1->btnAddDate, "Ctrl+M"},
                   {Form1->btnOptions, "Ctrl+O"},
                   {Form1->btnAbout, "F1"},
                   {Form1->ExplorerButton1, "Ctrl+Q"},
                   {frmOptions->btnAddPicture, "Ins"},
                   {frmOptions->btnRemovePicture, "Del"},
                   {frmOptions->btnClearPictures, "Ctrl+Del"},
                   {AboutBox->btnOk, "Alt+O"},
                   {AboutBox->btnSite, "Alt+S"}};
    for (const auto& b : buttons) {
        QCOMPARE(QAccessible::queryAccessibleInterface(b.button)->text(QAccessible::Accelerator),
                 QLatin1String(b.key));
    }
}

void AccessibilityTest::messageBoxesAreAlertsWithTheirText() {
    ProgramFixture program;
    program.start();
    QString seen;
    ModalAnswer answer([&](QWidget* box) {
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(box);
        // Role, name and value are joined by bars into one string, so a single comparison after
        // the box has closed covers all three.
        seen = roleName(alert->role()) + QLatin1Char('|') + alert->text(QAccessible::Name) +
               QLatin1Char('|') + alert->text(QAccessible::Value);
        pressButton(box, QStringLiteral("OK"));
    });
    showErrorBox(QStringLiteral("ERROR - CAN'T OPEN IMAGE FILE [TForm1.btnRandomPictureClick]"));
    QVERIFY(answer.done());
    QCOMPARE(seen, QStringLiteral("Alert|Error|ERROR - CAN'T OPEN IMAGE FILE "
                                  "[TForm1.btnRandomPictureClick]"));
}

void AccessibilityTest::theMessageDialogTellsItsDay() {
    ProgramFixture program;
    program.start();
    // The fixture's date is 5 November 2000, a Sunday, so the 14th is the Tuesday of the week
    // after next Sunday: 5 + 7 = 12, then two days on.
    Form1->CalCalendar->setDay(14);
    QString description;
    ModalAnswer answer([&](QWidget* box) {
        description = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Description);
        pressButton(box, QStringLiteral("Cancel"));
    });
    Form1->btnAddDateClick(Form1->btnAddDate);
    QVERIFY(answer.done());
    QCOMPARE(description, QStringLiteral("Message for Tuesday 14 November 2000"));
}

void AccessibilityTest::theTickerIsNamedOnceByTheWholeMessage() {
    ProgramFixture program;
    // The key is month and day in two digits each: 1106 is 6 November, the day chosen below. The
    // file is written before the start so that the program finds it there.
    program.write("VCalend.INI", "[DATES]\r\n1106=Call Anna\r\n");
    program.start();
    AccessibilityListener reader;
    Form1->CalCalendar->setDay(6);
    // The timer's handler is called directly, so the number of steps is exact and does not hang on
    // real time.
    for (int tick = 0; tick < 12; ++tick) {
        Form1->timScrollTimer(Form1->timScroll);
    }
    QCOMPARE(nameOf(Form1->panString), QStringLiteral("Call Anna"));
    QStringList tickerNames;
    for (const QString& line : reader.heard(QStringLiteral("name"))) {
        // The listener hears the whole program. Name changes of the calendar table are dropped,
        // which leaves those of the labels.
        if (!line.contains(QLatin1String("Table"))) {
            tickerNames << line;
        }
    }
    // One line is the heading's new date and the other the ticker's message. Had the name followed
    // the typing, twelve ticks would have left a line for each partial text.
    QCOMPARE(tickerNames, QStringList({"name Label [2000-November-06]", "name Label Call Anna"}));
    // The typing went on meanwhile: the line shows what it has typed.
    QVERIFY(!Form1->panString->caption().isEmpty());
}

void AccessibilityTest::theClockIsReadWithoutAnnouncingEverySecond() {
    ProgramFixture program;
    program.start();
    AccessibilityListener reader;
    for (int second = 6; second <= 9; ++second) {
        // Each pass sets the program's clock to a fixed time, 13:05:06 up to 13:05:09, and lets it
        // go at the end of the pass.
        const ScopedClock later(encodeDate(2000, 11, 5) + encodeTime(13, 5, second, 0));
        Form1->timTimeUpdateTimer(Form1->timTimeUpdate);
    }
    // The name is up to date when asked for, while the listener heard no change of name: both must
    // hold together.
    QCOMPARE(nameOf(Form1->panTime), QStringLiteral("13:05:09"));
    QCOMPARE(reader.heard(QStringLiteral("name")), QStringList());
}

void AccessibilityTest::theListsMoveTheReaderToTheNewDay() {
    ProgramFixture program;
    program.write("VCalend.INI", "[DATES]\r\n1112=Fireworks\r\n");
    QVERIFY(program.startShown());
    Form1->activateWindow();
    // Focus events depend on the window being active, and activation arrives from the window
    // system some time after it is asked for.
    QVERIFY(QTest::qWaitForWindowActive(Form1));
    // The focus is set before the listener exists, so the first focus event heard is the one
    // caused by the key.
    Form1->CalCalendar->setFocus();
    AccessibilityListener reader;
    // Down moves one row, which is a week: from Sunday the 5th to Sunday the 12th, the day with a
    // message.
    QTest::keyClick(Form1->CalCalendar, Qt::Key_Down);
    QCOMPARE(reader.heard(QStringLiteral("focus")),
             QStringList({"focus Cell Sunday 12 November 2000"}));
    QAccessibleInterface* calendar = QAccessible::queryAccessibleInterface(Form1->CalCalendar);
    QCOMPARE(calendar->focusChild()->text(QAccessible::Description), QStringLiteral("Fireworks"));

    // From the year list the reader is told of the selection, and the list keeps the focus.
    Form1->cmbYear->setFocus();
    // Forgets the focus event that setFocus on the list has just caused, which would break the
    // check for no focus events below.
    reader.clear();
    // Entry 101 is the year 2001. The day stays 12 November and falls on a Monday, because 365
    // days are 52 weeks and one day.
    Form1->cmbYear->setCurrentIndex(101);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so
    // the test sends it itself.
    emit Form1->cmbYear->activated(101);
    QVERIFY(reader.heard().contains("selection Cell Monday 12 November 2001"));
    QVERIFY(reader.heard(QStringLiteral("focus")).isEmpty());

    // Today from the calendar: the reader hears the day, and that it is today.
    Form1->CalCalendar->setFocus();
    reader.clear();
    // Sent to the form while the calendar has the focus. It leads back from 12 November 2001 to
    // the fixture's today.
    QTest::keyClick(Form1, Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(reader.heard(QStringLiteral("focus")),
             QStringList({"focus Cell Sunday 5 November 2000"}));
    QCOMPARE(calendar->focusChild()->text(QAccessible::Description), QStringLiteral("Today"));
}

// Each row gives a code page, the message's bytes as they lie in the file, and the text they stand
// for. The byte a3 occurs under two pages, as U+0141 in 1250 and U+00A3 in 1252, so reading all
// files with one fixed page cannot pass.
void AccessibilityTest::theGridReadsMessagesInTheFilesCodePage_data() {
    QTest::addColumn<CodePage>("page");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("read");
    // The literal is split before the d because a hex escape takes in every hex digit that
    // follows: written together, f3 and d would be a single escape.
    QTest::newRow("Central European") << CodePage::windows1250
                                      << QByteArray("\xa3\xf3"
                                                    "d\x9f")
                                      << QStringLiteral("\u0141\u00f3d\u017a");
    QTest::newRow("Cyrillic") << CodePage::windows1251 << QByteArray("\xcc\xee\xf1\xea\xe2\xe0")
                              << QStringLiteral("\u041c\u043e\u0441\u043a\u0432\u0430");
    QTest::newRow("Greek") << CodePage::windows1253 << QByteArray("\xc1\xe8\xde\xed\xe1")
                           << QStringLiteral("\u0391\u03b8\u03ae\u03bd\u03b1");
    QTest::newRow("Western") << CodePage::windows1252 << QByteArray("\xa3\x80")
                             << QStringLiteral("\u00a3\u20ac");
}

// The description of a day cell is the day's message as the files' code page reads it, the
// same text the ticker and the message dialog show.
void AccessibilityTest::theGridReadsMessagesInTheFilesCodePage() {
    QFETCH(CodePage, page);
    QFETCH(QByteArray, stored);
    QFETCH(QString, read);
    // Declared before the fixture, so the code page is in force when the program starts and until
    // it has been taken down.
    const ScopedFilesCodePage files(page);
    ProgramFixture program;
    // The message is joined in as raw bytes, with no conversion on the way to the file, so the
    // decoding under test is the program's own.
    program.write("VCalend.INI", "[DATES]\r\n1112=" + stored + "\r\n");
    QVERIFY(program.startShown());
    QAccessibleInterface* calendar = QAccessible::queryAccessibleInterface(Form1->CalCalendar);
    QString description;
    // The cell is looked for by its name, which avoids relying on where the grid places a day. If
    // it is not found the description stays empty and the comparison fails, as no row expects an
    // empty text.
    for (int i = 0; i < calendar->childCount(); ++i) {
        QAccessibleInterface* cell = calendar->child(i);
        if (cell->text(QAccessible::Name) == QLatin1String("Sunday 12 November 2000")) {
            description = cell->text(QAccessible::Description);
        }
    }
    QCOMPARE(description, read);
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
