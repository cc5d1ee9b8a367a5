// Start-up and close of the program: what each step reads, the reminder box, the failure
// handling, and what a close saves.

#include "about/Aboutdlg.h"
#include "app/program_ending.h"
#include "calendar/Inputdlg.h"
#include "options/Optdlg.h"
#include "pictures/Pictures.h"
#include "program_fixture.h"
#include "tests/support/modal_answer.h"
#include "widgets/image_control.h"
#include "widgets/timer16.h"

#include <QDir>
#include <QMessageBox>
#include <QTest>

#include <unistd.h>

// Runs the whole program in a temporary directory with a fixed clock, and checks it through Form1,
// the dialog pointers, PictureList and the files left behind. A test writes its files first,
// because start-up reads them while the main window is being created. Whatever answers a message
// box must exist before the call that opens it, since that call does not return until the box is
// closed. The tests of saving then change the memo, close the window or call saveForEnding(), and
// read the files back.
class StartupAndCloseTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the tests. The name set here is the caption that the failure
    // reports are compared with.
    void initTestCase() {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantry Calendar"));
    }
    void withoutFilesEverySettingTakesItsDefault();
    void settingsAreApplied_data();
    void settingsAreApplied();
    void clockShowsTheTimeAtOnce();
    void notesAreLoadedWithCrLfLineEnds();
    void todaysMessageIsShownBeforeTheWindowWhileTheTimersTick();
    void emptyMessageShowsNoBox();
    void aFailingStepEndsTheSequenceButTheWindowOpens();
    void closeSavesBothFiles();
    void closeSavesHiddenNotesUnchanged();
    void aFailedSaveKeepsTheWindowOpen();
    void notesThatStartUpNeverReachedAreKeptAtClose();
    void notesTooLongOnceStoredAreRefusedAndKept();
    void theDoorButtonCloses();
    void terminationSavesLikeAClose();
    void theDialogsAreMadeWhenFirstNeeded();
    void aHandlerThatNeedsADialogFirstMakesThem_data();
    void aHandlerThatNeedsADialogFirstMakesThem();
};

void StartupAndCloseTest::withoutFilesEverySettingTakesItsDefault() {
    ProgramFixture program;
    program.start();
    QCOMPARE(Form1->timScroll->interval(), quint16(200));
    QVERIFY(Form1->txtNotes->isVisibleTo(Form1));
    QVERIFY(Form1->panPictures->isVisibleTo(Form1));
    // Neither centred nor stretched is what position 0 gives.
    QVERIFY(!Form1->imgImage->center());
    QVERIFY(!Form1->imgImage->stretch());
    QVERIFY(Form1->txtNotes->text().isEmpty());
    QVERIFY(PictureList.empty());
    // Starting with defaults must not create a settings file.
    QVERIFY(!program.exists("VCalend.INI"));
}

// The columns after the settings are in the order interval, notes, pictures, centre, stretch.
// Without settings they are 200, true, true, false, false, and a row departs from that in one
// column at most, so a failure points at one setting.
void StartupAndCloseTest::settingsAreApplied_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("interval");
    QTest::addColumn<bool>("notes");
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("stretch");
    QTest::newRow("speed 0 gives no ticks")
        << QByteArray("ScrollSpeed=0") << 0 << true << true << false << false;
    // 70000 - 65536 = 4464.
    QTest::newRow("speed keeps its low 16 bits")
        << QByteArray("ScrollSpeed=70000") << 4464 << true << true << false << false;
    QTest::newRow("hex speed") << QByteArray("ScrollSpeed=0x64") << 100 << true << true << false
                               << false;
    // Text that is no number gives the default of 200, not 0.
    QTest::newRow("speed not a number")
        << QByteArray("ScrollSpeed=fast") << 200 << true << true << false << false;
    QTest::newRow("notes hidden") << QByteArray("ShowNotes=0") << 200 << false << true << false
                                  << false;
    // The default, shown, applies here as well; reading the word as 0 would hide the notes.
    QTest::newRow("notes 'false' is not a number")
        << QByteArray("ShowNotes=false") << 200 << true << true << false << false;
    QTest::newRow("pictures hidden")
        << QByteArray("ShowPictures=0") << 200 << true << false << false << false;
    QTest::newRow("centred") << QByteArray("ImagePosition=1") << 200 << true << true << true
                             << false;
    QTest::newRow("stretched") << QByteArray("ImagePosition=2") << 200 << true << true << false
                               << true;
    // Only 1 and 2 have a meaning of their own; a value outside 0 to 2 leaves the picture neither
    // centred nor stretched.
    QTest::newRow("position 3 as 0")
        << QByteArray("ImagePosition=3") << 200 << true << true << false << false;
    QTest::newRow("position -1 as 0")
        << QByteArray("ImagePosition=-1") << 200 << true << true << false << false;
    // 65537 - 65536 = 1, so the picture is centred. The cut to 16 bits comes before the range
    // check, otherwise this would count as 0.
    QTest::newRow("position keeps its low 16 bits")
        << QByteArray("ImagePosition=65537") << 200 << true << true << true << false;
}

void StartupAndCloseTest::settingsAreApplied() {
    QFETCH(QByteArray, settings);
    QFETCH(int, interval);
    QFETCH(bool, notes);
    QFETCH(bool, pictures);
    QFETCH(bool, center);
    QFETCH(bool, stretch);
    ProgramFixture program;
    // The section is in small letters here and in capitals in closeSavesHiddenNotesUnchanged; both
    // must be found.
    program.write("VCalend.INI", "[settings]\r\n" + settings + "\r\n");
    program.start();
    // The interval is a quint16, and QCOMPARE wants both sides of one type.
    QCOMPARE(int(Form1->timScroll->interval()), interval);
    QCOMPARE(Form1->txtNotes->isVisibleTo(Form1), notes);
    QCOMPARE(Form1->panPictures->isVisibleTo(Form1), pictures);
    QCOMPARE(Form1->imgImage->center(), center);
    QCOMPARE(Form1->imgImage->stretch(), stretch);
}

void StartupAndCloseTest::clockShowsTheTimeAtOnce() {
    // Hour, minute, second and day have one digit each, so the expected texts also show the
    // padding with zeros.
    ProgramFixture program(encodeDate(2021, 3, 4) + encodeTime(9, 3, 7, 0));
    program.start();
    // Compared straight after the start with no wait for a tick, so the start-up itself has to
    // fill both panels.
    QCOMPARE(Form1->panTime->caption(), QStringLiteral("09:03:07"));
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2021-March-04]"));
}

void StartupAndCloseTest::notesAreLoadedWithCrLfLineEnds() {
    ProgramFixture program;
    // A lone LF and a lone CR each count as a line end, and each becomes CR LF in the memo.
    program.write("VCal01.DAT", "a\nb\rc");
    program.start();
    QCOMPARE(Form1->txtNotes->text(), QStringLiteral("a\r\nb\r\nc"));
}

void StartupAndCloseTest::todaysMessageIsShownBeforeTheWindowWhileTheTimersTick() {
    ProgramFixture program;
    // The key is month and day: 1105 is 5 November, the date of the fixture's clock.
    program.write("VCalend.INI", "[DATES]\r\n1105=Dentist at nine\r\n");
    // A bad picture entry shows its box only after the reminder has been closed.
    program.write("VCal02.DAT", "missing.bmp\r\n");
    QStringList seen;
    // Starts as true so that the check below fails if the reminder never came up.
    bool windowVisibleDuringReminder = true;
    QString tickerDuringReminder;
    ModalAnswer reminder([&](QWidget* box) {
        seen << box->windowTitle();
        windowVisibleDuringReminder = Form1->isVisible();
        // The wait runs the event loop inside the open box. At the default interval of 200 ms, 700
        // ms leave room for about three ticks.
        QTest::qWait(700);
        tickerDuringReminder = Form1->panString->caption();
        QCOMPARE(messageBoxText(box), QStringLiteral("Dentist at nine"));
        pressButton(box, QStringLiteral("OK"));
    });
    ModalAnswer pictureError([&](QWidget* box) {
        seen << box->windowTitle() + QLatin1Char(':') + messageBoxText(box);
        pressButton(box, QStringLiteral("OK"));
    });
    program.start();
    QVERIFY(reminder.done());
    QVERIFY(pictureError.done());
    // The list holds both boxes in the order they appeared, which proves that the picture step
    // waited for the reminder.
    QCOMPARE(seen, (QStringList{QStringLiteral("Information"),
                                QStringLiteral("Error:ERROR - CAN'T OPEN IMAGE FILE "
                                               "[Pictures.RandomPicture]")}));
    QVERIFY(!windowVisibleDuringReminder);
    QVERIFY2(!tickerDuringReminder.isEmpty(), "the ticker types while the reminder is open");
    // How many letters have been typed depends on timing, so any beginning of the message will do.
    // The check for empty text above is needed because every string starts with an empty one.
    QVERIFY(QString(QStringLiteral("Dentist at nine")).startsWith(tickerDuringReminder));
}

void StartupAndCloseTest::emptyMessageShowsNoBox() {
    ProgramFixture program;
    // Today's key is there but has no text, and tomorrow's has one. A box would mean that the
    // empty message was shown or the wrong day was read.
    program.write("VCalend.INI", "[DATES]\r\n1105=\r\n1106=Tomorrow\r\n");
    NoModalExpected guard;
    program.start();
    QVERIFY(guard.clean());
}

void StartupAndCloseTest::aFailingStepEndsTheSequenceButTheWindowOpens() {
    ProgramFixture program;
    program.write("VCalend.INI", "[DATES]\r\n1105=Dentist at nine\r\n");
    // One unbroken line, so the length alone is refused and not any growth at line ends. The limit
    // lies below a full 32K: 32759 is 9 bytes short of 32768.
    program.write("VCal01.DAT", QByteArray(32759, 'x'));
    QString report;
    ModalAnswer answer([&](QWidget* box) {
        report = box->windowTitle() + QLatin1Char('|') + messageBoxText(box);
        pressButton(box, QStringLiteral("OK"));
    });
    program.start();
    QVERIFY(answer.done());
    // The notes step failed: no reminder box followed, the steps before it were done.
    QCOMPARE(report, QStringLiteral("Vantry Calendar|Text greater than 32K."));
    QCOMPARE(Form1->panDate->caption(), QStringLiteral("[2000-November-05]"));
    QCOMPARE(Form1->panTime->caption(), QStringLiteral("13:05:05"));
    // The refused text is not loaded in part; the memo stays empty.
    QVERIFY(Form1->txtNotes->text().isEmpty());
    Form1->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
}

void StartupAndCloseTest::closeSavesBothFiles() {
    ProgramFixture program;
    QVERIFY(program.startShown());
    Form1->txtNotes->setText(QStringLiteral("a\r\nb"));
    QVERIFY(Form1->close());
    QCOMPARE(program.read("VCal01.DAT"), QByteArray("a\r\nb"));
    // Checked separately because read() returns an empty array for a missing file too. An empty
    // list must still leave a file.
    QVERIFY(program.exists("VCal02.DAT"));
    QCOMPARE(program.read("VCal02.DAT"), QByteArray());
    QVERIFY(!program.exists("VCalend.INI"));
}

void StartupAndCloseTest::closeSavesHiddenNotesUnchanged() {
    ProgramFixture program;
    program.write("VCalend.INI", "[SETTINGS]\r\nShowNotes=0\r\n");
    program.write("VCal01.DAT", "kept\r\nnotes");
    // LF between the entries and none after the last; the close writes CR LF after each entry, the
    // last included.
    program.write("VCal02.DAT", "one.bmp\ntwo.bmp");
    // Used here to collect the boxes, not to forbid them: one is expected, although two pictures
    // are missing.
    NoModalExpected guard;
    program.start();
    QVERIFY(!Form1->txtNotes->isVisibleTo(Form1));
    // The missing pictures are reported at start-up; the list survives.
    QCOMPARE(guard.seen().size(), 1);
    // The window was never shown, but Qt sends the close event to a hidden widget too, so the
    // saving still runs.
    QVERIFY(Form1->close());
    QCOMPARE(program.read("VCal01.DAT"), QByteArray("kept\r\nnotes"));
    QCOMPARE(program.read("VCal02.DAT"), QByteArray("one.bmp\r\ntwo.bmp\r\n"));
}

void StartupAndCloseTest::aFailedSaveKeepsTheWindowOpen() {
    ProgramFixture program;
    QVERIFY(program.startShown());
    // A directory standing where the notes file belongs cannot be replaced.
    QVERIFY(QDir(program.directory.path()).mkdir(QStringLiteral("VCal01.DAT")));
    QString report;
    ModalAnswer answer([&](QWidget* box) {
        report = messageBoxText(box);
        pressButton(box, QStringLiteral("OK"));
    });
    // close() returns false when the close event is refused, which is how a failed save keeps the
    // window.
    QVERIFY(!Form1->close());
    QVERIFY(answer.done());
    QCOMPARE(report, QStringLiteral("Cannot create file %1.").arg(program.path("VCal01.DAT")));
    QVERIFY(Form1->isVisible());
    // The notes are saved before the list, and this first failed close stops at the notes.
    // Changing that order or going on to the list would show here.
    QVERIFY(!program.exists("VCal02.DAT"));
}

void StartupAndCloseTest::theDoorButtonCloses() {
    ProgramFixture program;
    QVERIFY(program.startShown());
    QTest::mouseClick(Form1->ExplorerButton1, Qt::LeftButton);
    // Polled, so the test holds whether the click closes the window at once or through the event
    // loop.
    QTRY_VERIFY(!Form1->isVisible());
    QVERIFY(program.exists("VCal01.DAT"));
    QVERIFY(program.exists("VCal02.DAT"));
}

void StartupAndCloseTest::terminationSavesLikeAClose() {
    ProgramFixture program;
    program.start();
    Form1->txtNotes->setText(QStringLiteral("typed"));
    // The result is 0 when nothing was left unsaved. No window has been shown, so the saving must
    // not depend on a visible one.
    QCOMPARE(saveForEnding(), 0);
    QCOMPARE(program.read("VCal01.DAT"), QByteArray("typed"));
    QVERIFY(program.exists("VCal02.DAT"));
}

void StartupAndCloseTest::theDialogsAreMadeWhenFirstNeeded() {
    ProgramFixture program;
    // The reminder's box runs a message loop before the window shows: no dialog yet then.
    program.write("VCalend.INI", "[DATES]\r\n1105=Dentist at nine\r\n");
    // Starts as true, so a reminder that never opened cannot pass as one without dialogs.
    bool dialogsDuringReminder = true;
    ModalAnswer reminder([&](QWidget* box) {
        // Lets the box's message loop run, so that dialogs made by a queued event or a short timer
        // would be seen.
        QTest::qWait(50);
        dialogsDuringReminder = frmInput != nullptr || AboutBox != nullptr || frmOptions != nullptr;
        pressButton(box, QStringLiteral("OK"));
    });
    // Not start(), which would create the dialogs itself right after the main window.
    program.startMainWindow();
    QVERIFY(reminder.done());
    QVERIFY(!dialogsDuringReminder);
    QVERIFY(frmInput == nullptr && AboutBox == nullptr && frmOptions == nullptr);

    program.programWindows().showMainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(Form1));
    // Shown, drawn and idle, the program still carries no dialog.
    QTest::qWait(100);
    QVERIFY(frmInput == nullptr && AboutBox == nullptr && frmOptions == nullptr);
    // The first need makes all three, hidden.
    createProgramDialogs();
    QVERIFY(frmInput != nullptr && AboutBox != nullptr && frmOptions != nullptr);
    QVERIFY(!frmInput->isVisible() && !AboutBox->isVisible() && !frmOptions->isVisible());
    // Creating the dialogs must not leave one of them running as a modal window.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

// Each value is the dialog's object name. The test uses it both to choose the handler and to
// recognise the window that came up.
void StartupAndCloseTest::aHandlerThatNeedsADialogFirstMakesThem_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Add/Edit Message") << QStringLiteral("frmInput");
    QTest::newRow("About...") << QStringLiteral("AboutBox");
    QTest::newRow("Options...") << QStringLiteral("frmOptions");
}

void StartupAndCloseTest::aHandlerThatNeedsADialogFirstMakesThem() {
    QFETCH(QString, dialog);
    ProgramFixture program;
    program.startMainWindow();
    QString shown;
    // Set up before the handler is called, because the handler returns only after its dialog has
    // been closed.
    ModalAnswer answer([&](QWidget* box) {
        shown = box->objectName();
        // The About box is closed by its btnOk, the other two by Cancel.
        pressButton(box, dialog == QLatin1String("AboutBox") ? QStringLiteral("btnOk")
                                                             : QStringLiteral("Cancel"));
    });
    if (dialog == QLatin1String("frmInput")) {
        // The handlers are called directly since the main window is not shown in this test; a
        // mouse click would need it on screen.
        Form1->btnAddDateClick(Form1->btnAddDate);
    } else if (dialog == QLatin1String("AboutBox")) {
        Form1->btnAboutClick(Form1->btnAbout);
    } else {
        Form1->btnOptionsClick(Form1->btnOptions);
    }
    QVERIFY(answer.done());
    QCOMPARE(shown, dialog);
    // Whichever dialog was asked for, all three exist afterwards.
    QVERIFY(frmInput != nullptr && AboutBox != nullptr && frmOptions != nullptr);
}

QTEST_MAIN(StartupAndCloseTest)
// The picture list fails to load, which stops start-up before it reads the notes; the close
// then keeps them as VCal01.DAT.bak before it writes the empty memo. A stale temporary file
// of a killed save is gone once the program has started.
void StartupAndCloseTest::notesThatStartUpNeverReachedAreKeptAtClose() {
    ProgramFixture program;
    program.write("VCal01.DAT", "my precious notes");
    // A dot, the target's name, a random part and .tmp. The start has to clear it away although it
    // fails later at the list.
    program.write(".VCal01.DAT.Ab12Cd.tmp", "half a save");
    // A regular file that every read fails on, for root as well; nothing can replace it.
    QCOMPARE(::symlink("/proc/self/mem", qPrintable(program.path("VCal02.DAT"))), 0);
    QStringList reports;
    // Both answers add to the same list, so the final comparison covers the number and order of
    // the reports from start and close together.
    const auto answer = [&](QWidget* box) {
        reports << messageBoxText(box);
        pressButton(box, QStringLiteral("OK"));
    };
    {
        ModalAnswer startError(answer);
        QVERIFY(program.startShown());
        QVERIFY(startError.done());
    }
    QVERIFY(!program.exists(".VCal01.DAT.Ab12Cd.tmp"));
    QVERIFY(Form1->txtNotes->text().isEmpty());
    {
        ModalAnswer closeError(answer);
        // The notes are already written when the list fails, so the close is refused although the
        // backup and the new notes file are in place.
        QVERIFY(!Form1->close());
        QVERIFY(closeError.done());
    }
    QCOMPARE(
        reports,
        (QStringList{QStringLiteral("Cannot open file %1.").arg(program.path("VCal02.DAT")),
                     QStringLiteral("Cannot create file %1.").arg(program.path("VCal02.DAT"))}));
    // The memo is empty only because the notes were never read. Without the backup, this close
    // would replace the user's text by nothing.
    QCOMPARE(program.read("VCal01.DAT.bak"), QByteArray("my precious notes"));
    QCOMPARE(program.read("VCal01.DAT"), QByteArray());
    QVERIFY(Form1->isVisible());
}

// 32758 bytes with 1023 LF line ends would be stored as 33781 bytes, which no start could load
// again: refused at once, and kept when the notes are saved.
void StartupAndCloseTest::notesTooLongOnceStoredAreRefusedAndKept() {
    QFile fixture(QStringLiteral(VANTRY_STORE_TEST_DATA "/notes_lf_32758.DAT"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    const QByteArray bytes = fixture.readAll();
    // Guards the test data: if a tool had turned its LF into CR LF, the size would differ and the
    // case would no longer be the one meant.
    QCOMPARE(bytes.size(), 32758);
    ProgramFixture program;
    program.write("VCal01.DAT", bytes);
    QString report;
    ModalAnswer answer([&](QWidget* box) {
        report = messageBoxText(box);
        pressButton(box, QStringLiteral("OK"));
    });
    // Here the size as read is not the trouble but the size after conversion: 33781 is more than
    // 32768. The check must therefore count the line ends as they will be stored.
    QVERIFY(program.startShown());
    QVERIFY(answer.done());
    QCOMPARE(report, QStringLiteral("Text greater than 32K."));
    QVERIFY(Form1->txtNotes->text().isEmpty());
    // New text typed after the refusal is saved as usual; it must not cost the user the old file.
    Form1->txtNotes->setText(QStringLiteral("fresh"));
    QVERIFY(Form1->close());
    // The backup is byte for byte the file as it was, with its LF line ends, and not a converted
    // copy.
    QCOMPARE(program.read("VCal01.DAT.bak"), bytes);
    QCOMPARE(program.read("VCal01.DAT"), QByteArray("fresh"));
}

#include "startup_and_close_test.moc"
