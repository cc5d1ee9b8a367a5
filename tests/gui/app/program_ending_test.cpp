// Ending the program when not everything can be saved: a close that fails again, and the
// signals that tell the process to end, at start-up too.

#include "app/program_ending.h"
#include "calendar/Inputdlg.h"
#include "desktop/termination_signals.h"
#include "pictures/Pictures.h"
#include "program_fixture.h"
#include "tests/support/captured_stderr.h"
#include "tests/support/modal_answer.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

// The question's buttons and which is the default, then the given button is pressed.
struct SeenQuestion {
    QString caption;
    QString text;
    // Empty when the box has no default button. Otherwise it is the label with its mnemonic mark,
    // so No is stored as "&No".
    QString defaultButton;
};

// The caller owns the returned object. It and `seen` must outlive the box, since the handler
// writes to `seen` by reference, while `press` is copied into the handler. The tests name the
// button by its object name, such as noButton.
ModalAnswer* answerQuestion(SeenQuestion& seen, const QString& press) {
    return new ModalAnswer([&seen, press](QWidget* box) {
        auto* question = qobject_cast<QMessageBox*>(box);
        // Inside the lambda a failed check returns from the handler only, before any button is
        // pressed. The test function itself goes on.
        QVERIFY(question);
        // Read before the press, because pressing a button closes the box. The default button may
        // be null, so it is tested before its text is asked for.
        seen = {question->windowTitle(), question->text(),
                question->defaultButton() ? question->defaultButton()->text() : QString()};
        pressButton(box, press);
    });
}

} // namespace

// Each test builds its own ProgramFixture and so works in a fresh directory. Where a write has to
// fail, a directory is made under the file's name; removing it lets the next write succeed.
class ProgramEndingTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once, before the first test. The expected box captions and the prefix of
    // the standard error lines contain this name.
    void initTestCase() {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantry Calendar"));
    }
    void oneSignalSavesEachFileOnceWhileTheRemindersBoxIsOpen();
    void anEndingBeforeAnyWindowExistsSavesNothing();
    void anEndingSavesWhatItCanAndNamesTheRest();
    void aCloseStoresAMessageThatFailedEarlier();
    void aCloseThatFailsAgainAsksWhetherToEndAnyway();
};

void ProgramEndingTest::oneSignalSavesEachFileOnceWhileTheRemindersBoxIsOpen() {
    ProgramFixture program;
    program.write("VCalend.INI", "[DATES]\r\n1105=Dentist at nine\r\n");
    program.write("VCal01.DAT", "kept notes");
    program.write("VCal02.DAT", "a.bmp\r\nb.bmp\r\n");
    // Has to exist before the signals are raised below: by default SIGTERM, SIGHUP and SIGINT each
    // end the process, and the test with it.
    TerminationSignals signalsWatched;
    QList<int> endings;
    // Each request appends the result of its save, so the size of the list counts the endings and
    // a value of 0 means that everything was saved.
    QObject::connect(&signalsWatched, &TerminationSignals::terminationRequested,
                     [&endings] { endings << saveForEnding(); });
    QByteArray notesDuringBox;
    QByteArray listDuringBox;
    // Runs inside program.start(), in the event loop of the reminder's box. start() cannot go on
    // to the pictures until OK is pressed here.
    ModalAnswer reminder([&](QWidget* box) {
        QCOMPARE(messageBoxText(box), QStringLiteral("Dentist at nine"));
        // Replace the files by others, so that what the signal saves shows.
        program.write("VCal01.DAT", "");
        program.write("VCal02.DAT", "");
        ::raise(SIGTERM);
        ::raise(SIGHUP);
        ::raise(SIGINT);
        // QTRY_COMPARE keeps the event loop running until the request has been handled, as it need
        // not have arrived when raise returns.
        QTRY_COMPARE(endings.size(), 1);
        // Gives a second or third request time to arrive. The comparison with a list of one 0
        // after start() would then fail.
        QTest::qWait(200);
        // Read while the box is still open, so the content comes from the signal's save and not
        // from a later step or a close.
        notesDuringBox = program.read("VCal01.DAT");
        listDuringBox = program.read("VCal02.DAT");
        pressButton(box, QStringLiteral("OK"));
    });
    // The picture errors of the start-up's last step.
    NoModalExpected pictureErrors;
    program.start();
    QVERIFY(reminder.done());
    QCOMPARE(endings, QList<int>{0});
    QCOMPARE(notesDuringBox, QByteArray("kept notes"));
    QCOMPARE(listDuringBox, QByteArray("a.bmp\r\nb.bmp\r\n"));
}

void ProgramEndingTest::anEndingBeforeAnyWindowExistsSavesNothing() {
    ProgramFixture program;
    // The fixture's constructor sets up only the directory and the clock; Form1 stays null until
    // the windows are created.
    QCOMPARE(Form1, nullptr);
    CapturedStandardError errors;
    QCOMPARE(saveForEnding(), 0);
    QVERIFY(errors.text().isEmpty());
    // Without windows no notes have been loaded, so saving at this point would replace the user's
    // file by an empty one. Not even an empty file may appear.
    QVERIFY(!program.exists("VCal01.DAT"));
    QVERIFY(!program.exists("VCal02.DAT"));
}

void ProgramEndingTest::anEndingSavesWhatItCanAndNamesTheRest() {
    ProgramFixture program;
    QVERIFY(program.startShown());
    Form1->txtNotes->setText(QStringLiteral("typed"));
    PictureList = {"one.bmp"};
    // A day message whose write failed, kept for the end.
    QVERIFY(QDir(program.directory.path()).mkdir(QStringLiteral("VCalend.INI")));
    // One click leads to two boxes, the input dialog and then the error of the failed write. Both
    // answers must be ready before the click, because mouseClick returns only after the boxes are
    // closed.
    ModalAnswer dialog([](QWidget* box) {
        auto* input = qobject_cast<TfrmInput*>(box);
        input->txtText->setText(QStringLiteral("Dentist"));
        pressButton(box, QStringLiteral("OK"));
    });
    ModalAnswer error([](QWidget* box) { pressButton(box, QStringLiteral("OK")); });
    QTest::mouseClick(Form1->btnAddDate, Qt::LeftButton);
    QVERIFY(dialog.done());
    QVERIFY(error.done());
    // The notes cannot be written, the list can.
    QVERIFY(QDir(program.directory.path()).mkdir(QStringLiteral("VCal01.DAT")));

    CapturedStandardError errors;
    // The result says that something failed, not how much: two things fail here, the notes and the
    // message, and it is still 1.
    QCOMPARE(saveForEnding(), 1);
    QCOMPARE(errors.text(),
             QStringLiteral("Vantry Calendar: the notes could not be saved: Cannot create file "
                            "%1.\nVantry Calendar: the message for 5 November could not be "
                            "saved: Unable to write to %2.\n")
                 .arg(program.path("VCal01.DAT"), program.path("VCalend.INI")));
    // The list is written although the notes failed. An ending does not stop at the first failure
    // as a first close does.
    QCOMPARE(program.read("VCal02.DAT"), QByteArray("one.bmp\r\n"));

    // Once the settings file can be written, the kept message is stored by the next ending.
    QVERIFY(QDir(program.directory.path()).rmdir(QStringLiteral("VCalend.INI")));
    CapturedStandardError again;
    // Still 1, since VCal01.DAT is still a directory and the notes fail again. Only the message
    // has gone from the report.
    QCOMPARE(saveForEnding(), 1);
    QVERIFY(!again.text().contains(QStringLiteral("message")));
    // The key is the month followed by the day in two digits, so 5 November, the fixture's date,
    // gives 1105.
    QCOMPARE(program.read("VCalend.INI"), QByteArray("[DATES]\r\n1105=Dentist\r\n"));
}

// A close stores a message whose write failed earlier; when it still cannot, the close saves
// the notes and the list and asks at once, naming the message (No is the default and keeps the
// window), instead of failing with the settings file's error.
void ProgramEndingTest::aCloseStoresAMessageThatFailedEarlier() {
    ProgramFixture program;
    QVERIFY(program.startShown());
    QVERIFY(QDir(program.directory.path()).mkdir(QStringLiteral("VCalend.INI")));
    {
        ModalAnswer dialog([](QWidget* box) {
            qobject_cast<TfrmInput*>(box)->txtText->setText(QStringLiteral("Dentist"));
            pressButton(box, QStringLiteral("OK"));
        });
        ModalAnswer error([](QWidget* box) { pressButton(box, QStringLiteral("OK")); });
        QTest::mouseClick(Form1->btnAddDate, Qt::LeftButton);
        QVERIFY(dialog.done());
        QVERIFY(error.done());
    }
    Form1->txtNotes->setText(QStringLiteral("typed"));
    PictureList = {"one.bmp"};
    // Still unwritable: the question comes at the first close, with no error report before
    // it, and at every close after a No.
    for (int close = 0; close < 2; ++close) {
        SeenQuestion seen;
        {
            std::unique_ptr<ModalAnswer> question(answerQuestion(seen, QStringLiteral("noButton")));
            QVERIFY(!Form1->close());
            QVERIFY(question->done());
        }
        QCOMPARE(seen.caption, QStringLiteral("Vantry Calendar"));
        QCOMPARE(seen.defaultButton, QStringLiteral("&No"));
        QCOMPARE(seen.text,
                 QStringLiteral("These could not be saved:\n\n- the message for 5 November "
                                "(Unable to write to %1)\n\nEnd the program anyway? What is "
                                "listed above will be lost.")
                     .arg(program.path("VCalend.INI")));
        QVERIFY(Form1->isVisible());
        QCOMPARE(program.read("VCal01.DAT"), QByteArray("typed"));
        QCOMPARE(program.read("VCal02.DAT"), QByteArray("one.bmp\r\n"));
    }
    // Writable again: the close stores it and ends.
    QVERIFY(QDir(program.directory.path()).rmdir(QStringLiteral("VCalend.INI")));
    NoModalExpected none;
    QVERIFY(Form1->close());
    QVERIFY(none.clean());
    QCOMPARE(program.read("VCalend.INI"), QByteArray("[DATES]\r\n1105=Dentist\r\n"));
}

void ProgramEndingTest::aCloseThatFailsAgainAsksWhetherToEndAnyway() {
    ProgramFixture program;
    QVERIFY(program.startShown());
    // Typed before the first close, so the notes hold something that would really be lost.
    Form1->txtNotes->setText(QStringLiteral("typed"));
    QVERIFY(QDir(program.directory.path()).mkdir(QStringLiteral("VCal01.DAT")));
    const QString report =
        QStringLiteral("Vantry Calendar|Cannot create file %1.").arg(program.path("VCal01.DAT"));

    // The first failure: the report alone, the window stays.
    {
        NoModalExpected boxes;
        QVERIFY(!Form1->close());
        QCOMPARE(boxes.seen(), QStringList{report});
        QVERIFY(Form1->isVisible());
    }
    // Again: the report, then the question, which names what would be lost; No keeps it.
    SeenQuestion seen;
    {
        // Checks caption and text of the report exactly, so the question cannot be taken for it.
        ExpectMessageBox first(
            QStringLiteral("Vantry Calendar"),
            QStringLiteral("Cannot create file %1.").arg(program.path("VCal01.DAT")));
        std::unique_ptr<ModalAnswer> question(answerQuestion(seen, QStringLiteral("noButton")));
        QVERIFY(!Form1->close());
        QVERIFY2(first.matched(), qPrintable(first.seen()));
        QVERIFY(question->done());
    }
    QCOMPARE(seen.caption, QStringLiteral("Vantry Calendar"));
    // With No as the default, pressing Enter without reading keeps the program open and loses
    // nothing.
    QCOMPARE(seen.defaultButton, QStringLiteral("&No"));
    QCOMPARE(seen.text, QStringLiteral("These could not be saved:\n\n- the notes (Cannot create "
                                       "file %1)\n\nEnd the program anyway? What is listed "
                                       "above will be lost.")
                            .arg(program.path("VCal01.DAT")));
    QVERIFY(Form1->isVisible());
    // What could be saved was saved before asking.
    QVERIFY(program.exists("VCal02.DAT"));

    // Yes ends the program.
    {
        ExpectMessageBox first(
            QStringLiteral("Vantry Calendar"),
            QStringLiteral("Cannot create file %1.").arg(program.path("VCal01.DAT")));
        // The same failure is answered with Yes this time; `seen` is overwritten with the new
        // question.
        std::unique_ptr<ModalAnswer> question(answerQuestion(seen, QStringLiteral("yesButton")));
        // Once the user gives the notes up, the loss is still written to standard error, in the
        // same words that saveForEnding uses.
        CapturedStandardError errors;
        QVERIFY(Form1->close());
        QVERIFY(first.matched());
        QVERIFY(question->done());
        QCOMPARE(errors.text(),
                 QStringLiteral("Vantry Calendar: the notes could not be saved: Cannot create "
                                "file %1.\n")
                     .arg(program.path("VCal01.DAT")));
    }
    QVERIFY(!Form1->isVisible());
}

// Widgets need a QApplication, which this main creates. The moc file is included after it because
// the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(ProgramEndingTest)
#include "program_ending_test.moc"
