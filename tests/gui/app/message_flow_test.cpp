// Entering, editing and removing a day's message through the real dialog.

#include "calendar/Inputdlg.h"
#include "core/month_grid.h"
#include "program_fixture.h"
#include "tests/support/modal_answer.h"
#include "widgets/timer16.h"

#include <QDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Opens the dialog with "Add/Edit Message" and answers it with answer.
void runDialog(const std::function<void(TfrmInput*)>& answer) {
    // The answer must be in place before the click, because the dialog is modal and mouseClick
    // comes back only once it has closed. The lambda runs while the dialog is open and has to
    // close it.
    ModalAnswer modal([&](QWidget* box) {
        auto* dialog = qobject_cast<TfrmInput*>(box);
        // QVERIFY returns from the function it stands in, here the lambda alone. That keeps a null
        // dialog from reaching answer, but the calling test still goes on to its next line.
        QVERIFY(dialog);
        answer(dialog);
    });
    QTest::mouseClick(Form1->btnAddDate, Qt::LeftButton);
    QVERIFY(modal.done());
}

// Selecting everything first makes the typed text replace the message the dialog opened with. The
// key then goes to the edit box, as from a user who never left it: Return for OK, Escape for
// Cancel, Alt+R for Remove.
void typeAndPress(TfrmInput* dialog, const QString& text, Qt::Key key,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    dialog->txtText->selectAll();
    QTest::keyClicks(dialog->txtText, text);
    QTest::keyClick(dialog->txtText, key, modifiers);
}

} // namespace

// Each test drives the program through the globals Form1 and frmInput, then compares
// CurrentMessage and the exact bytes of VCalend.INI. The fixture starts on 5 November 2000, so the
// key is 1105: month and day, without the year.
class MessageFlowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantry Calendar"));
    }
    void init();
    void cleanup();
    void theDialogStandsAsItsFormPutsIt();
    void okStoresTheTypedText();
    void theDialogOpensWithTheDaysMessageInTheFocusedEditBox();
    void okWithAnEmptyBoxStoresTheEmptyValue();
    void removeWritesTheKeyEmpty();
    void cancelStoresNothingButRestartsTheTicker();
    void closingTheFrameIsCancel();
    void aLongTextIsStoredAsItsFirst255Characters();
    void textTheCodePageCannotHoldIsNeverStored();
    void aWriteErrorIsReportedAndTheTickerKeepsItsState();
    void anUnsavedTextIsOfferedAgainUntilItIsStored();
    void cancelDropsAnOfferedText();
    void aDoubleClickOpensTheDialogForTheDayUnderIt();
    void leapDayMessageShowsOnlyInLeapYears();
    void keysReachWhatTheFlatButtonsDo();

private:
    // Held by pointer so that init can build a program for each test and cleanup can end it; no
    // settings file carries over from one test to the next.
    std::unique_ptr<ProgramFixture> program;
};

// Qt Test skips the test function when init fails, so the tests can rely on a started program with
// its window shown.
void MessageFlowTest::init() {
    program = std::make_unique<ProgramFixture>();
    QVERIFY(program->startShown());
}

// The old program has to end here. Left to the assignment in init, the new fixture would be
// constructed before the old one was destroyed, and two would exist at once.
void MessageFlowTest::cleanup() {
    program.reset();
}

void MessageFlowTest::theDialogStandsAsItsFormPutsIt() {
    struct Control {
        QWidget* widget;
        QRect geometry;
    };
    // The buttons stand 7 pixels apart (160 + 65 = 225, then 232; 232 + 73 = 305, then 312), and
    // Remove ends at 385, flush with the right edge of the edit box at 16 + 369.
    const Control controls[] = {{frmInput->txtText, {16, 40, 369, 22}},
                                {frmInput->btnOK, {160, 72, 65, 25}},
                                {frmInput->btnCancel, {232, 72, 73, 25}},
                                {frmInput->btnRemove, {312, 72, 73, 25}}};
    for (const Control& control : controls) {
        QCOMPARE(control.widget->geometry(), control.geometry);
        QCOMPARE(control.widget->font().family(), QStringLiteral("Times New Roman"));
        QCOMPARE(control.widget->font().pixelSize(), 13);
        QVERIFY(control.widget->font().bold());
    }
    QCOMPARE(frmInput->lblCaption->pos(), QPoint(8, 16));
    QCOMPARE(frmInput->btnRemove->text(), QStringLiteral("&Remove"));
    QCOMPARE(frmInput->btnRemove->iconSize(), QSize(20, 20));
    QVERIFY(frmInput->btnOK->isDefault());
    // Both are read while the dialog is open but compared after it closes. A comparison failing
    // inside the lambda would return before the Escape that closes the dialog.
    QPoint position;
    QSize client;
    runDialog([&](TfrmInput* dialog) {
        position = dialog->pos();
        client = dialog->size();
        QTest::keyClick(dialog->txtText, Qt::Key_Escape);
    });
    QCOMPARE(client, QSize(393, 104));
    QCOMPARE(position, QPoint(210, 165));
}

void MessageFlowTest::okStoresTheTypedText() {
    runDialog(
        [](TfrmInput* dialog) { typeAndPress(dialog, QStringLiteral("Hello"), Qt::Key_Return); });
    // No settings file existed before, so OK has to create the section as well as the key, with
    // CRLF line ends.
    QCOMPARE(program->read("VCalend.INI"), QByteArray("[DATES]\r\n1105=Hello\r\n"));
    QCOMPARE(CurrentMessage, QStringLiteral("Hello"));
    // Storing restarts the ticker, which begins again from an empty caption.
    QVERIFY(Form1->panString->caption().isEmpty());
}

void MessageFlowTest::theDialogOpensWithTheDaysMessageInTheFocusedEditBox() {
    // The file is written after start-up and no date change follows, so the dialog can show this
    // text only by reading the file when it opens.
    program->write("VCalend.INI", "[DATES]\r\n1105=Old text\r\n");
    QString caption, label, text;
    bool editFocused = false;
    runDialog([&](TfrmInput* dialog) {
        caption = dialog->windowTitle();
        label = dialog->lblCaption->text();
        text = dialog->txtText->text();
        editFocused = QApplication::focusWidget() == dialog->txtText;
        // The flag is clear at opening; only Remove is expected to set it, as
        // removeWritesTheKeyEmpty checks.
        QCOMPARE(dialog->RemoveRequested, qint16(0));
        QTest::keyClick(dialog->txtText, Qt::Key_Return);
    });
    QCOMPARE(caption, QStringLiteral("Calendar"));
    QCOMPARE(label, QStringLiteral("Enter new message:"));
    QCOMPARE(text, QStringLiteral("Old text"));
    QVERIFY(editFocused);
    QCOMPARE(program->read("VCalend.INI"), QByteArray("[DATES]\r\n1105=Old text\r\n"));
}

void MessageFlowTest::okWithAnEmptyBoxStoresTheEmptyValue() {
    program->write("VCalend.INI", "[DATES]\r\n1105=Old text\r\n");
    runDialog([](TfrmInput* dialog) {
        dialog->txtText->clear();
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    // The key stays, with nothing after the equals sign; an empty message does not delete the
    // line.
    QCOMPARE(program->read("VCalend.INI"), QByteArray("[DATES]\r\n1105=\r\n"));
    QVERIFY(CurrentMessage.isEmpty());
}

void MessageFlowTest::removeWritesTheKeyEmpty() {
    // Alt+R is the mnemonic of the "&Remove" caption. Text is typed first to show that Remove
    // disregards what stands in the box.
    runDialog([](TfrmInput* dialog) {
        typeAndPress(dialog, QStringLiteral("ignored"), Qt::Key_R, Qt::AltModifier);
    });
    QCOMPARE(program->read("VCalend.INI"), QByteArray("[DATES]\r\n1105=\r\n"));
    // The file looks just as it does after OK on an empty box, so the flag is what tells the two
    // apart.
    QCOMPARE(frmInput->RemoveRequested, qint16(1));
}

void MessageFlowTest::cancelStoresNothingButRestartsTheTicker() {
    program->write("VCalend.INI", "[DATES]\r\n1105=abc\r\n");
    // The file was written behind the program's back; calling the change handler loads its message
    // into CurrentMessage for the ticker to spell out.
    Form1->CalCalendarChange(Form1);
    Form1->timScrollTimer(Form1->timScroll);
    Form1->timScrollTimer(Form1->timScroll);
    QCOMPARE(Form1->panString->caption(), QStringLiteral("ab"));
    // The ticks above are made by hand. One more from the running timer would put a letter back
    // into the caption and spoil the check for an empty one after Cancel.
    Form1->timScroll->setInterval(0);
    runDialog(
        [](TfrmInput* dialog) { typeAndPress(dialog, QStringLiteral("New"), Qt::Key_Escape); });
    QCOMPARE(program->read("VCalend.INI"), QByteArray("[DATES]\r\n1105=abc\r\n"));
    QVERIFY(Form1->panString->caption().isEmpty());
}

void MessageFlowTest::closingTheFrameIsCancel() {
    runDialog([](TfrmInput* dialog) {
        QTest::keyClicks(dialog->txtText, QStringLiteral("typed"));
        dialog->close();
    });
    // Closing by the frame must report the same result as the Cancel button. The typed text goes
    // nowhere: the settings file was never there and is not created.
    QCOMPARE(frmInput->modalResult(), int(ModalForm::Cancel));
    QVERIFY(!program->exists("VCalend.INI"));
}

void MessageFlowTest::aLongTextIsStoredAsItsFirst255Characters() {
    // The letters run through the alphabet over and over, so a cut at the wrong end shows: the
    // first 255 characters start with a and end with u (254 % 26 = 20), while the last 255 would
    // start with t (45 % 26 = 19).
    QString text;
    for (int i = 0; i < 300; ++i) {
        text += QChar(u'a' + i % 26);
    }
    runDialog([&](TfrmInput* dialog) {
        dialog->txtText->setText(text);
        QTest::keyClick(dialog->txtText, Qt::Key_Return);
    });
    QCOMPARE(program->read("VCalend.INI"),
             QByteArray("[DATES]\r\n1105=") + text.left(255).toLatin1() + "\r\n");
    QCOMPARE(CurrentMessage, text.left(255));
}

// Text set whole into the box, as assistive technology sets it, holds to the code page as
// typed text does: the box keeps its text, and OK stores that, not the refused one with
// question marks.
void MessageFlowTest::textTheCodePageCannotHoldIsNeverStored() {
    runDialog([](TfrmInput* dialog) {
        // The first text fits Windows-1252 and is taken. The second adds U+65E5, which has no
        // place there, so the whole of it is refused and the first text stands.
        dialog->txtText->setText(QStringLiteral("Caf\u00e9 \u20ac"));
        dialog->txtText->setText(QStringLiteral("Caf\u00e9 \u65e5\u20ac"));
        QCOMPARE(dialog->txtText->text(), QStringLiteral("Caf\u00e9 \u20ac"));
        QTest::keyClick(dialog->txtText, Qt::Key_Return);
    });
    // In Windows-1252 the accented e is the byte E9 and the euro sign the byte 80, one byte for
    // each character.
    QCOMPARE(program->read("VCalend.INI"), QByteArray("[DATES]\r\n1105=Caf\xe9 \x80\r\n"));
    QCOMPARE(CurrentMessage, QStringLiteral("Caf\u00e9 \u20ac"));
}

void MessageFlowTest::aWriteErrorIsReportedAndTheTickerKeepsItsState() {
    program->write("VCalend.INI", "[DATES]\r\n1105=abc\r\n");
    Form1->CalCalendarChange(Form1);
    Form1->timScrollTimer(Form1->timScroll);
    Form1->timScroll->setInterval(0);
    // A directory where the settings file belongs makes every write fail.
    QFile::remove(program->path("VCalend.INI"));
    // The file is removed first, since a directory cannot be made under a name already in use.
    QVERIFY(QDir(program->directory.path()).mkdir(QStringLiteral("VCalend.INI")));
    // Two boxes follow from one click: the dialog, then the error report that its OK leads to.
    // Both answers must be waiting beforehand, as the click returns only after the second box is
    // closed.
    ModalAnswer dialog([](QWidget* box) {
        typeAndPress(qobject_cast<TfrmInput*>(box), QStringLiteral("New"), Qt::Key_Return);
    });
    QString report;
    ModalAnswer error([&](QWidget* box) {
        report = messageBoxText(box);
        pressButton(box, QStringLiteral("OK"));
    });
    QTest::mouseClick(Form1->btnAddDate, Qt::LeftButton);
    QVERIFY(dialog.done());
    QVERIFY(error.done());
    QCOMPARE(report, QStringLiteral("Unable to write to %1.").arg(program->path("VCalend.INI")));
    // After a failed write neither the ticker nor the message moves: the caption keeps its one
    // letter instead of being emptied as after a successful OK, and CurrentMessage keeps the old
    // text.
    QCOMPARE(Form1->panString->caption(), QStringLiteral("a"));
    QCOMPARE(CurrentMessage, QStringLiteral("abc"));
}

void MessageFlowTest::anUnsavedTextIsOfferedAgainUntilItIsStored() {
    program->write("VCalend.INI", "[DATES]\r\n1105=old\r\n1106=sixth\r\n");
    // Compared again after the file is put back, to show that the failed OK left its bytes alone.
    const QByteArray before = program->read("VCalend.INI");
    // A directory where the settings file belongs makes every write fail; the file is kept
    // aside and put back later.
    QFile::rename(program->path("VCalend.INI"), program->path("kept.ini"));
    QVERIFY(QDir(program->directory.path()).mkdir(QStringLiteral("VCalend.INI")));
    ModalAnswer first([](QWidget* box) {
        auto* input = qobject_cast<TfrmInput*>(box);
        // Nothing has failed to be stored yet, so the first showing has no hint.
        QVERIFY(!input->lblUnsaved->isVisible());
        typeAndPress(input, QStringLiteral("Dentist at nine"), Qt::Key_Return);
    });
    ModalAnswer error([](QWidget* box) { pressButton(box, QStringLiteral("OK")); });
    QTest::mouseClick(Form1->btnAddDate, Qt::LeftButton);
    QVERIFY(first.done());
    QVERIFY(error.done());

    // What the dialog showed has to be copied out while it is open: isVisible is false for a label
    // once its window has closed.
    struct Showing {
        QString text;
        bool hint;
    };
    const auto open = [](const QString& button) {
        Showing seen;
        runDialog([&](TfrmInput* dialog) {
            seen = {dialog->txtText->text(), dialog->lblUnsaved->isVisible()};
            pressButton(dialog, button);
        });
        return seen;
    };
    // Offered with its hint at every showing until it is stored or cancelled; another day is
    // not touched.
    Form1->CalCalendar->setDay(6);
    Showing seen = open(QStringLiteral("Cancel"));
    // The 6th has a message in the file, but the file is still set aside, so the box is empty. The
    // text waiting for the 5th must not turn up here, and this Cancel must not drop it.
    QVERIFY(seen.text.isEmpty());
    QVERIFY(!seen.hint);
    Form1->CalCalendar->setDay(5);

    // Once the file can be written, OK stores the offered text and the hint goes.
    QVERIFY(QDir(program->directory.path()).rmdir(QStringLiteral("VCalend.INI")));
    // The directory has to be gone by now, because QFile::rename does not replace an existing
    // name.
    QFile::rename(program->path("kept.ini"), program->path("VCalend.INI"));
    QCOMPARE(program->read("VCalend.INI"), before);
    seen = open(QStringLiteral("OK"));
    QCOMPARE(seen.text, QStringLiteral("Dentist at nine"));
    QVERIFY(seen.hint);
    // Only the line of the 5th changes; the message of the 6th survives the rewrite.
    QCOMPARE(program->read("VCalend.INI"),
             QByteArray("[DATES]\r\n1105=Dentist at nine\r\n1106=sixth\r\n"));
    QCOMPARE(CurrentMessage, QStringLiteral("Dentist at nine"));
    // The same text appears once more, but now as the stored message, so it comes without the
    // hint.
    seen = open(QStringLiteral("Cancel"));
    QCOMPARE(seen.text, QStringLiteral("Dentist at nine"));
    QVERIFY(!seen.hint);
}

// Cancel on an offered text drops it: nothing is stored, not by the dialog and not by the
// close, and the next showing offers the stored message. The same for a removal that failed.
void MessageFlowTest::cancelDropsAnOfferedText() {
    program->write("VCalend.INI", "[DATES]\r\n1105=old\r\n");
    const QByteArray before = program->read("VCalend.INI");
    ::chmod(qPrintable(program->path("VCalend.INI")), 0444); // read-only: refused for root too
    // One round fails to store x, the other fails to remove the message. Each leaves something to
    // offer: x after OK, an empty box after Remove.
    for (const QString& button : {QStringLiteral("OK"), QStringLiteral("btnRemove")}) {
        ModalAnswer first([&](QWidget* box) {
            auto* input = qobject_cast<TfrmInput*>(box);
            input->txtText->setText(QStringLiteral("x"));
            pressButton(input, button);
        });
        ModalAnswer error([](QWidget* box) { pressButton(box, QStringLiteral("OK")); });
        QTest::mouseClick(Form1->btnAddDate, Qt::LeftButton);
        QVERIFY(first.done());
        QVERIFY(error.done());
        ::chmod(qPrintable(program->path("VCalend.INI")), 0644);

        // The file can be written again by now. If Cancel stored the offered text, the write would
        // succeed and the comparison with before would catch it.
        QString offered;
        bool hint = false;
        runDialog([&](TfrmInput* dialog) {
            offered = dialog->txtText->text();
            hint = dialog->lblUnsaved->isVisible();
            QTest::keyClick(dialog->txtText, Qt::Key_Escape);
        });
        QCOMPARE(offered, button == QStringLiteral("OK") ? QStringLiteral("x") : QString());
        QVERIFY(hint);
        QCOMPARE(program->read("VCalend.INI"), before);
        // A second showing proves the drop: the stored message is back, without the hint.
        runDialog([&](TfrmInput* dialog) {
            offered = dialog->txtText->text();
            hint = dialog->lblUnsaved->isVisible();
            pressButton(dialog, QStringLiteral("Cancel"));
        });
        QCOMPARE(offered, QStringLiteral("old"));
        QVERIFY(!hint);
        ::chmod(qPrintable(program->path("VCalend.INI")), 0444);
    }
    ::chmod(qPrintable(program->path("VCalend.INI")), 0644);
    // The file is writable here too, so a store attempted on closing would show up in its bytes.
    NoModalExpected none;
    QVERIFY(Form1->close());
    QVERIFY(none.clean());
    QCOMPARE(program->read("VCalend.INI"), before);
}

void MessageFlowTest::aDoubleClickOpensTheDialogForTheDayUnderIt() {
    program->write("VCalend.INI", "[DATES]\r\n1105=fifth\r\n1106=sixth\r\n");
    QStringList texts;
    ModalAnswer first([&](QWidget* box) {
        // Both answers add to one list, so the final comparison also proves the order and that
        // each dialog opened once.
        texts << qobject_cast<TfrmInput*>(box)->txtText->text();
        pressButton(box, QStringLiteral("Cancel"));
    });
    // The heading row: the dialog opens for the date already selected.
    QTest::mouseDClick(Form1->CalCalendar, Qt::LeftButton, {}, QPoint(10, 5));
    QVERIFY(first.done());
    QCOMPARE(Form1->CalCalendar->day(), 5);
    QCOMPARE(texts, QStringList{QStringLiteral("fifth")});

    // Another day: its first press and release select it, and the dialog opens for it.
    ModalAnswer second([&](QWidget* box) {
        texts << qobject_cast<TfrmInput*>(box)->txtText->text();
        pressButton(box, QStringLiteral("Cancel"));
    });
    // 6 November 2000 is the Monday of the second week.
    const QPoint sixth =
        cellRect(gridMetrics(Form1->CalCalendar->size(), 1), GridCell{0, 2}).center();
    // As the window system delivers a double click: a whole click, then the second press as
    // a double click and its release. QTest::mouseDClick alone gives only the second half.
    QTest::mouseClick(Form1->CalCalendar, Qt::LeftButton, {}, sixth);
    QTest::mouseDClick(Form1->CalCalendar, Qt::LeftButton, {}, sixth);
    QVERIFY(second.done());
    // 1 November 2000 is a Wednesday. With Monday in column 0, days 1 to 5 fill the row under the
    // heading and the 6th opens the next one: column 0, row 2.
    QCOMPARE(Form1->CalCalendar->day(), 6);
    QCOMPARE(texts, QStringList({QStringLiteral("fifth"), QStringLiteral("sixth")}));
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2000-November-06]"));
}

void MessageFlowTest::leapDayMessageShowsOnlyInLeapYears() {
    Form1->CalCalendar->setSelectedDate(encodeDate(2004, 2, 29));
    runDialog(
        [](TfrmInput* dialog) { typeAndPress(dialog, QStringLiteral("Leap"), Qt::Key_Return); });
    // In 2001 the days around the gap have the keys 0228 and 0301, so the message under 0229 must
    // show on neither. The year 2000 is a leap year, being divisible by 400, and shows the text
    // entered in 2004.
    Form1->CalCalendar->setSelectedDate(encodeDate(2001, 2, 28));
    QVERIFY(CurrentMessage.isEmpty());
    Form1->CalCalendar->setSelectedDate(encodeDate(2001, 3, 1));
    QVERIFY(CurrentMessage.isEmpty());
    Form1->CalCalendar->setSelectedDate(encodeDate(2000, 2, 29));
    QCOMPARE(CurrentMessage, QStringLiteral("Leap"));
}

void MessageFlowTest::keysReachWhatTheFlatButtonsDo() {
    // The closer is the button that ends the box the key opened. F1 brings up a different box from
    // the other two keys, hence its own button.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* closer;
    };
    const Case cases[] = {{Qt::Key_Return, Qt::NoModifier, "Cancel"},
                          {Qt::Key_M, Qt::ControlModifier, "Cancel"},
                          {Qt::Key_F1, Qt::NoModifier, "btnOk"}};
    for (const Case& c : cases) {
        // Offscreen, a closed dialog hands the activation back only when told to.
        QApplication::setActiveWindow(Form1);
        // The keys go to the calendar, not to a button, so they must work from where the focus
        // normally rests.
        Form1->CalCalendar->setFocus();
        ModalAnswer answer([&c](QWidget* box) { pressButton(box, QLatin1String(c.closer)); });
        QTest::keyClick(Form1->CalCalendar, c.key, c.modifiers);
        QVERIFY2(answer.done(), c.closer);
    }
}

QTEST_MAIN(MessageFlowTest)
#include "message_flow_test.moc"
