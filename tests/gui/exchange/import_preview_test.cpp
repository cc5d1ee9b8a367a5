// The import's preview, over the running program's main window: what it lists, what OK and
// Cancel leave in the settings file, the append choice, a drop of files, and a broken file.

#include "desktop/dispatch.h"
#include "exchange/import_preview.h"
#include "tests/gui/app/program_fixture.h"
#include "tests/support/modal_answer.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

// The directory comes from the build as a string literal, so the macro and the "/" join at compile
// time and the result is a full path that does not depend on the working directory.
QString fixture(const char* name) {
    return QStringLiteral(VANTRY_EXCHANGE_TEST_DATA "/") + QLatin1String(name);
}

// A list that is missing or disabled reads as empty, whatever rows it holds. A misspelled list
// name therefore fails only where the expected rows are not empty.
QStringList linesOf(QWidget* dialog, const char* list) {
    auto* widget = dialog->findChild<QListWidget*>(QLatin1String(list));
    QStringList lines;
    if (widget != nullptr && widget->isEnabled()) {
        for (int i = 0; i < widget->count(); ++i) {
            lines << widget->item(i)->text();
        }
    }
    return lines;
}

// Day keys are month and day, so 1224 is 24 December, the day the calendar fixture also has an
// entry for. That clash lets the tests tell "kept" from "appended". The CRLF line ends count,
// since the tests compare whole files byte for byte.
const QByteArray kBefore = "[SETTINGS]\r\nShowNotes=1\r\n[DATES]\r\n1224=Eve\r\n";

} // namespace

class ImportPreviewTest : public QObject {
    Q_OBJECT
private slots:
    // The name is set once, before any window exists; the message box in
    // aBrokenFileIsReportedAndNothingOpens() is expected to carry it as its title.
    void initTestCase() {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Vantry Calendar"));
    }
    // The settings go to disk before the program starts, so start-up finds them. When the check
    // here fails, Qt Test skips the test function.
    void init() {
        program = std::make_unique<ProgramFixture>();
        program->write("VCalend.INI", kBefore);
        QVERIFY(program->startShown());
    }
    // Destroys the running program before the next init() builds another. Without this,
    // make_unique would construct the new fixture while the old one was still alive.
    void cleanup() { program.reset(); }

    void listsWhatIsAddedKeptAndSkipped();
    void okWritesTheAddedDays_data();
    void okWritesTheAddedDays();
    void cancelWritesNothing();
    void droppedFilesOpenThePreview();
    void aBrokenFileIsReportedAndNothingOpens();

private:
    std::unique_ptr<ProgramFixture> program;
};

// Imports two files in one go, so that the second meets days the first has already claimed. Rows
// follow the order of the files and not of the dates: 15 April stands before 29 February.
void ImportPreviewTest::listsWhatIsAddedKeptAndSkipped() {
    ModalAnswer answer([](QWidget* dialog) {
        QVERIFY(qobject_cast<ImportPreview*>(dialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Import dates"));
        QCOMPARE(linesOf(dialog, "lstAdded"),
                 (QStringList{"15 April: Anna's birthday (calendar.ics)",
                              "29 February: Leap day party (calendar.ics)",
                              "2 March: Bernd Müller's birthday (contacts.vcf)",
                              "12 June: Bernd Müller's anniversary (contacts.vcf)",
                              "14 July: Chloé's birthday (contacts.vcf)",
                              "9 August: Dan's birthday (contacts.vcf)",
                              "30 September: Dan's anniversary (contacts.vcf)",
                              "3 November: Jan's birthday (contacts.vcf)"}));
        // The text already on a day can come from the settings file ("Eve") or from an earlier
        // entry of this same import: Anna Smith is kept out by "Anna's birthday" of calendar.ics,
        // which is itself only about to be added.
        QCOMPARE(
            linesOf(dialog, "lstKept"),
            (QStringList{"24 December: Christmas Eve, at home (calendar.ics); the day has “Eve”",
                         "15 April: Anna Smith's birthday (contacts.vcf); the day has “Anna's "
                         "birthday”",
                         "29 February: Evé Éléonore's birthday (contacts.vcf); the day has "
                         "“Leap day party”"}));
        // Impossible dates are told apart from text that is no date at all. 1999 had no 29
        // February, and "--0230", a date without a year, names a day that no year has.
        QCOMPARE(
            linesOf(dialog, "lstSkipped"),
            (QStringList{"“Summer time begins” (calendar.ics): moves by weekday",
                         "“Summer time begins” (calendar.ics): is an exception of another event",
                         "“Dentist” (calendar.ics): happens once",
                         "“New year call” (calendar.ics): has a time of day",
                         "François (contacts.vcf): the birthday “1999-02-29” is an impossible date",
                         "Gerda (contacts.vcf): the birthday “--0230” is an impossible date",
                         "Hugo (contacts.vcf): the birthday “circa 1800” is not a date"}));
        // Setting this variable to a file name saves a picture of the filled dialog. The outcome
        // of the save is not checked, so it has no effect on the test result.
        if (qEnvironmentVariableIsSet("IMPORT_PREVIEW_PNG")) {
            dialog->grab().save(qEnvironmentVariable("IMPORT_PREVIEW_PNG"));
        }
        pressButton(dialog, QStringLiteral("btnCancel"));
    });
    // The answer above has to be in place before this call, because the dialog is opened and
    // closed within it; done() then tells whether it came up at all.
    dispatch([] { Form1->openImportPreview({fixture("calendar.ics"), fixture("contacts.vcf")}); });
    QVERIFY(answer.done());
}

// Each row holds the complete settings file expected after OK. New days go to the end of [DATES]
// in import order, unsorted, which is why 0229 follows 0415.
void ImportPreviewTest::okWritesTheAddedDays_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("append");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("calendar") << fixture("calendar.ics") << false
                              << kBefore + "0415=Anna's birthday\r\n0229=Leap day party\r\n";
    // With append on, the taken day keeps its line and its place and gains the new text after ";
    // ": 1224=Eve becomes 1224=Eve; Christmas Eve, at home. The free days are added as in the row
    // before.
    QTest::newRow("calendar, appending")
        << fixture("calendar.ics") << true
        << QByteArray("[SETTINGS]\r\nShowNotes=1\r\n[DATES]\r\n1224=Eve; Christmas Eve, at "
                      "home\r\n0415=Anna's birthday\r\n0229=Leap day party\r\n");
    // Windows-1252 bytes: ü is FC, é is E9.
    QTest::newRow("contacts") << fixture("contacts.vcf") << false
                              << kBefore + "0415=Anna Smith's birthday\r\n"
                                           "0302=Bernd M\xfcller's birthday\r\n"
                                           "0612=Bernd M\xfcller's anniversary\r\n"
                                           "0714=Chlo\xe9's birthday\r\n0809=Dan's birthday\r\n"
                                           "0930=Dan's anniversary\r\n"
                                           "0229=Ev\xe9 \xc9l\xe9onore's birthday\r\n"
                                           "1103=Jan's birthday\r\n";
}

// Runs one file through the preview, with or without the append box, and compares all bytes of the
// settings file, so a change to the untouched [SETTINGS] section would show as well.
void ImportPreviewTest::okWritesTheAddedDays() {
    QFETCH(QString, file);
    QFETCH(bool, append);
    QFETCH(QByteArray, after);
    ModalAnswer answer([append](QWidget* dialog) {
        if (append) {
            auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("chkAppend"));
            QVERIFY(box);
            // The click goes near the left edge because a check box reacts only over its mark and
            // text, and the centre of a wide one can lie beyond both.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            QVERIFY(box->isChecked());
        }
        pressButton(dialog, QStringLiteral("OK"));
    });
    dispatch([&file] { Form1->openImportPreview({file}); });
    QVERIFY(answer.done());
    QCOMPARE(program->read("VCalend.INI"), after);
}

// Append is ticked before cancelling, so a write that slipped through would alter the 1224 line as
// well as add new ones.
void ImportPreviewTest::cancelWritesNothing() {
    ModalAnswer answer([](QWidget* dialog) {
        auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("chkAppend"));
        box->setChecked(true);
        pressButton(dialog, QStringLiteral("Cancel"));
    });
    dispatch([] { Form1->openImportPreview({fixture("calendar.ics"), fixture("contacts.vcf")}); });
    QVERIFY(answer.done());
    QCOMPARE(program->read("VCalend.INI"), kBefore);
}

// Sends the drag and drop events by hand: first a mixed set with one calendar, which is accepted
// and imports the calendar's two days, then a set without any importable file, which is turned
// away.
void ImportPreviewTest::droppedFilesOpenThePreview() {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(fixture("calendar.ics")),
                  QUrl::fromLocalFile(program->path("notes.txt"))});
    // The event keeps a bare pointer to the mime data and does not own it, so data has to outlive
    // both this event and the drop below.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form1, &enter);
    QVERIFY(enter.isAccepted());

    QStringList added;
    ModalAnswer answer([&added](QWidget* dialog) {
        added = linesOf(dialog, "lstAdded");
        pressButton(dialog, QStringLiteral("OK"));
    });
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Form1, &drop);
    QVERIFY(drop.isAccepted());
    QVERIFY(answer.done());
    QCOMPARE(added.size(), 2);
    QCOMPARE(program->read("VCalend.INI"),
             kBefore + "0415=Anna's birthday\r\n0229=Leap day party\r\n");

    // Only other files: the window takes no drop.
    QMimeData text;
    text.setUrls({QUrl::fromLocalFile(program->path("notes.txt"))});
    QDragEnterEvent other(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    // Clears the flag beforehand so that the check below depends on the window's handler and not
    // on the state in which the event was built.
    other.setAccepted(false);
    QCoreApplication::sendEvent(Form1, &other);
    QVERIFY(!other.isAccepted());
}

// The good file comes first and the cut one second, yet nothing is taken from either: one broken
// file stops the whole import before a preview opens. The text written here lacks both END lines.
void ImportPreviewTest::aBrokenFileIsReportedAndNothingOpens() {
    program->write("cut.ics", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:A\r\n");
    const QString cut = program->path("cut.ics");
    ExpectMessageBox box(QStringLiteral("Vantry Calendar"),
                         QStringLiteral("cut.ics is cut short (it does not end with "
                                        "END:VCALENDAR)."));
    dispatch([&cut] { Form1->openImportPreview({fixture("calendar.ics"), cut}); });
    QVERIFY2(box.matched(), qPrintable(box.seen()));
    QCOMPARE(program->read("VCalend.INI"), kBefore);
}

QTEST_MAIN(ImportPreviewTest)
#include "import_preview_test.moc"
