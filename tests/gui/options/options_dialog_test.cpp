// The options dialog in a running program: its form, its handlers, and what OK, Cancel and
// failing files do to the main window and the files.

#include "app/Calwin.h"
#include "app/program_windows.h"
#include "core/random_source.h"
#include "core/text_codec.h"
#include "desktop/application.h"
#include "options/Optdlg.h"
#include "pictures/Pictures.h"
#include "store/unloaded_files.h"
#include "tests/support/file_bytes.h"
#include "tests/support/modal_answer.h"
#include "tests/support/temp_dir.h"
#include "widgets/image_control.h"
#include "widgets/lazy_list_model.h"
#include "widgets/list_box.h"
#include "widgets/spin_edit.h"
#include "widgets/timer16.h"

#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <unistd.h>

namespace {

const QString kPreviewError =
    QStringLiteral("ERROR - CAN'T OPEN IMAGE FILE [TfrmOptions.lstPicturesClick]");

// The program's four windows on a temporary program directory; files written before start()
// are what the start-up finds.
class Program {
public:
    // Builds the windows and shows the main one, then creates the dialogs, so frmOptions can be
    // used as soon as this returns. A list file present by now is read during start-up; one
    // written later is first read when the options dialog opens.
    void start() {
        windows = std::make_unique<ProgramWindows>();
        // As the entry does, then as the first handler that needs a dialog.
        windows->showMainWindow();
        // Clicks sent to a window that is not yet on the screen could get lost, so the start waits
        // for the window system.
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
        createProgramDialogs();
    }
    QString path(const char* name) const { return directory.filePath(QLatin1String(name)); }
    QString path(const QString& name) const { return directory.filePath(name); }
    void write(const char* name, const QByteArray& bytes) const {
        QVERIFY(writeFileBytes(path(name), bytes));
    }
    QByteArray read(const char* name) const { return ::readFileBytes(path(name)); }
    // A small bitmap in the program directory; returns its path.
    QString bitmap(const char* name, QColor colour = Qt::red) const {
        // The size matters: thePreviewShowsTheSelectionAndKeepsItsPictureOnAnError() expects 8 by
        // 8 as the natural size of the loaded picture.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        const QString file = path(name);
        image.save(file, "BMP");
        return file;
    }

private:
    // Members are destroyed in reverse order, so the windows go first while the directory still
    // exists. Swapping these two would take the files away from under a running program.
    TempProgramDirectory directory;
    std::unique_ptr<ProgramWindows> windows;
};

// Clicks "Options..." and runs answer inside the dialog's loop; answer must close it.
void runOptions(const std::function<void(TfrmOptions*)>& answer) {
    // Set up before the click, since the click returns only when the dialog has closed. Capturing
    // by reference is fine here because modal does not outlive this function.
    ModalAnswer modal([&](QWidget* window) {
        auto* dialog = qobject_cast<TfrmOptions*>(window);
        // Names the window that came up instead, such as an error box. A failed check leaves only
        // this lambda, not the test function around it.
        QVERIFY2(dialog, qPrintable(describeModal(window)));
        answer(dialog);
    });
    QTest::mouseClick(Form1->btnOptions, Qt::LeftButton);
    QVERIFY(modal.done());
}

// Has the signature runOptions() asks for, so it can be passed as the whole answer where a test
// only wants to press OK.
void clickOk(TfrmOptions* dialog) {
    QTest::mouseClick(dialog->OKBtn, Qt::LeftButton);
}

// Asks the list box and not its model, because rows reach the model a batch at a time and a long
// list would come out short.
QStringList itemTexts(const ListBox* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row) {
        texts << list->itemText(row);
    }
    return texts;
}

// visualRect() is in viewport coordinates, so the click goes to the viewport and not to the list.
// The row has to be in view; the rectangle of one scrolled away lies outside the visible part.
void clickItem(ListBox* list, int row) {
    const QRect item = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
}

// Answers the open-file dialog by typing path into its name field and pressing Open; an empty
// path presses Cancel. offered receives what the name field showed when it came up.
std::unique_ptr<ModalAnswer> answerFileDialog(const QString& path, QString* offered = nullptr) {
    // Returned by pointer so that the caller can hold the answer until its click has been handled.
    // path is captured by value, but offered is a bare pointer and has to stay valid until the
    // dialog has come up.
    return std::make_unique<ModalAnswer>([path, offered](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        QVERIFY2(dialog, qPrintable(describeModal(window)));
        // fileNameEdit and buttonBox are the object names inside Qt's own file dialog. A native
        // dialog has no such children, which is why theFormCarriesItsTextsHintsAndFonts() checks
        // for DontUseNativeDialog.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        if (offered != nullptr) {
            *offered = name->text();
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        if (path.isEmpty()) {
            buttons->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        // The field may already hold the file picked last time, so it is selected first and the
        // typing replaces it.
        name->selectAll();
        QTest::keyClicks(name, path);
        buttons->button(QDialogButtonBox::Open)->click();
    });
}

// Runs inside an answer to the options dialog, so a second modal loop is nested in the first. The
// file dialog's answer has to exist before the click that opens it.
void addThroughFileDialog(TfrmOptions* dialog, const QString& path, QString* offered = nullptr) {
    const auto answer = answerFileDialog(path, offered);
    QTest::mouseClick(dialog->btnAddPicture, Qt::LeftButton);
    QVERIFY(answer->done());
}

// The settings file a first OK writes into an empty directory.
QByteArray settingsBytes(int speed, bool notes, bool pictures, int position) {
    return QStringLiteral("[SETTINGS]\r\nScrollSpeed=%1\r\nShowNotes=%2\r\nShowPictures=%3\r\n"
                          "ImagePosition=%4\r\n")
        .arg(speed)
        .arg(int(notes))
        .arg(int(pictures))
        .arg(position)
        .toLatin1();
}

} // namespace

class OptionsDialogTest : public QObject {
    Q_OBJECT
private slots:
    // Done once before any form is created, since the form's fonts and the space its texts take
    // depend on it.
    void initTestCase() { registerFormFontSubstitutions(); }
    void init();
    void cleanup();

    void theControlsStandWhereTheFormPutsThem_data();
    void theControlsStandWhereTheFormPutsThem();
    void theFormCarriesItsTextsHintsAndFonts();
    void tabbingVisitsTheControlsInTheirOrder();

    void openingFillsTheDialogFromTheRunningProgram();
    void okAppliesAndStoresEveryOption();
    void anyCloseOtherThanOkChangesNothing_data();
    void anyCloseOtherThanOkChangesNothing();
    void enterPressesTheFocusedButtonOrElseOk_data();
    void enterPressesTheFocusedButtonOrElseOk();

    void anIntervalOutsideTheLimitsOpensAsTheNearerLimit_data();
    void anIntervalOutsideTheLimitsOpensAsTheNearerLimit();
    void anEmptySpeedFieldStoresTen();
    void aTypedSpeedBeyondTheLimitsStoresTheNearerLimit_data();
    void aTypedSpeedBeyondTheLimitsStoresTheNearerLimit();
    void enteringTheSpeedField_data();
    void enteringTheSpeedField();
    void defaultTicksBothPanesAndSetsTheSpeedOnlyUntilCancel();

    void theStoredPositionOpensLimitedAndOkStoresTheSelection_data();
    void theStoredPositionOpensLimitedAndOkStoresTheSelection();

    void addingTakesTheFileChosenInTheFileDialog();
    void cancellingTheFileDialogAddsNothing();
    void aPictureNamedInAnyScriptIsStoredByItsBytesAndOpens();
    void aPathLongerThan255BytesIsRefusedWhenPicked();
    void theFileDialogGivesTheKeyboardBack();
    void anAddedPictureIsShownWithTheLastRowInView_data();
    void anAddedPictureIsShownWithTheLastRowInView();
    void removingAndClearingTheList();
    void deleteKeysActOnThePictureListOnly_data();
    void deleteKeysActOnThePictureListOnly();
    void thePreviewShowsTheSelectionAndKeepsItsPictureOnAnError();
    void theResizeBoxSwitchesThePreviewsStretch();

    void aWriteErrorEndsTheSequenceAtThatStep_data();
    void aWriteErrorEndsTheSequenceAtThatStep();
    void anUnreadableListFileStopsBeforeTheDialog();
    void aListFileDeletedMeanwhileGivesAnEmptyList();

private:
    std::unique_ptr<Program> program;
};

// Only creates the directory. Each test calls start() itself, so that it can choose which files
// are there at start-up and which appear later.
void OptionsDialogTest::init() {
    program = std::make_unique<Program>();
}

// The windows go first, and then the record of files that failed to load is emptied. That record
// is not part of Program, so one test's unreadable file would otherwise still count in the next
// test.
void OptionsDialogTest::cleanup() {
    program.reset();
    forgetUnloadedFiles();
}

// Positions are relative to the parent named in the row: the preview at (4, 20) inside Panel1,
// which stands at (16, 120), appears at (20, 140) on the form.
void OptionsDialogTest::theControlsStandWhereTheFormPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    const QString form = QStringLiteral("frmOptions");
    const QString panel = QStringLiteral("Panel1");
    const QString group = QStringLiteral("optPicturePosition");
    const struct {
        const char* name;
        QString parent;
        QRect geometry;
    } controls[] = {
        {"OKBtn", form, {300, 8, 77, 27}},
        {"CancelBtn", form, {300, 40, 77, 27}},
        {"Bevel1", form, {8, 8, 281, 97}},
        {"txtScrollSpeed", form, {136, 16, 129, 22}},
        {"Label1", form, {24, 24, 102, 13}},
        {"btnDefault", form, {304, 72, 73, 25}},
        {"chkShowNotes", form, {24, 48, 161, 25}},
        {"chkShowPictures", form, {24, 80, 169, 17}},
        {"Bevel2", form, {8, 112, 377, 129}},
        {"lstPictures", form, {96, 120, 185, 89}},
        {"btnAddPicture", form, {192, 208, 25, 25}},
        {"btnRemovePicture", form, {160, 208, 25, 25}},
        {"Label2", form, {16, 104, 47, 13}},
        {"btnClearPictures", form, {136, 208, 25, 25}},
        {"Panel1", form, {16, 120, 73, 113}},
        {"imgImagePreview", panel, {4, 20, 64, 64}},
        {"chkPicturePreviewStretch", panel, {8, 88, 57, 17}},
        {"Label3", panel, {8, 8, 46, 13}},
        {"optPicturePosition", form, {288, 120, 89, 113}},
        {"optPicturePositionTopCorner", group, {8, 15, 79, 31}},
        {"optPicturePositionCenter", group, {8, 46, 79, 31}},
        {"optPicturePositionResize", group, {8, 77, 79, 31}},
    };
    for (const auto& control : controls) {
        QTest::newRow(control.name)
            << QString::fromLatin1(control.name) << control.parent << control.geometry;
    }
}

// findChild() searches all levels, so it would also find a control placed in the wrong container.
// The parent is therefore checked by name before the position, which means nothing without it.
void OptionsDialogTest::theControlsStandWhereTheFormPutsThem() {
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    program->start();
    auto* control = frmOptions->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
}

void OptionsDialogTest::theFormCarriesItsTextsHintsAndFonts() {
    program->start();
    QCOMPARE(frmOptions->windowTitle(), QStringLiteral("Options"));
    QCOMPARE(frmOptions->size(), QSize(388, 245));
    // Equal minimum and maximum sizes are what keeps the user from resizing the form.
    QCOMPARE(frmOptions->minimumSize(), frmOptions->maximumSize());
    QVERIFY(frmOptions->font().bold());
    QCOMPARE(frmOptions->font().pixelSize(), 11);
    QVERIFY(!frmOptions->optPicturePosition->font().bold());
    QCOMPARE(frmOptions->optPicturePosition->font().pixelSize(), 11);
    QVERIFY(!frmOptions->optPicturePositionCenter->font().bold());

    QCOMPARE(frmOptions->OKBtn->text(), QStringLiteral("OK"));
    QVERIFY(frmOptions->OKBtn->isDefault());
    QCOMPARE(frmOptions->CancelBtn->text(), QStringLiteral("Cancel"));
    QCOMPARE(frmOptions->btnDefault->text(), QStringLiteral("[Default]"));
    QCOMPARE(frmOptions->Label1->text(), QStringLiteral("Scroll speed (ms):"));
    QCOMPARE(frmOptions->Label2->text(), QStringLiteral("Pictures"));
    QCOMPARE(frmOptions->Label3->text(), QStringLiteral("Preview"));
    QCOMPARE(frmOptions->chkShowNotes->text(), QStringLiteral("Show Notes"));
    QCOMPARE(frmOptions->chkShowPictures->text(), QStringLiteral("ShowPictures"));
    QCOMPARE(frmOptions->chkPicturePreviewStretch->text(), QStringLiteral("Resize"));
    QCOMPARE(frmOptions->optPicturePosition->title(), QStringLiteral("Picture position"));
    QCOMPARE(frmOptions->optPicturePositionTopCorner->text(), QStringLiteral("Top corner"));
    QCOMPARE(frmOptions->optPicturePositionCenter->text(), QStringLiteral("Center"));
    QCOMPARE(frmOptions->optPicturePositionResize->text(), QStringLiteral("Resize"));
    QCOMPARE(frmOptions->btnAddPicture->toolTip(), QStringLiteral("Add picture..."));
    QCOMPARE(frmOptions->btnRemovePicture->toolTip(), QStringLiteral("Remove selected picture"));
    QCOMPARE(frmOptions->btnClearPictures->toolTip(), QStringLiteral("Remove all pictures"));
    QCOMPARE(frmOptions->imgImagePreview->toolTip(), QStringLiteral("Picture preview"));
    QVERIFY(frmOptions->Panel1->caption().isEmpty());
    QCOMPARE(frmOptions->Panel1->bevelInner(), Panel::BevelCut::Lowered);
    QCOMPARE(frmOptions->Panel1->borderWidth(), 2);

    QCOMPARE(frmOptions->txtScrollSpeed->minValue(), 10);
    QCOMPARE(frmOptions->txtScrollSpeed->maxValue(), 2000);
    QCOMPARE(frmOptions->lstPictures->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(!frmOptions->lstPictures->isSortingEnabled());
    QCOMPARE(frmOptions->lstPictures->sizeHintForRow(0), 13);
    QVERIFY(frmOptions->imgImagePreview->center());
    QVERIFY(frmOptions->imgImagePreview->stretch());
    QVERIFY(frmOptions->chkPicturePreviewStretch->isChecked());
    // The three picture buttons take no focus, so a click on them leaves the keyboard where it was
    // and tabbingVisitsTheControlsInTheirOrder() never stops there.
    for (FlatButton* button :
         {frmOptions->btnAddPicture, frmOptions->btnRemovePicture, frmOptions->btnClearPictures}) {
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(!button->bitmap().isNull());
    }

    QFileDialog* files = frmOptions->openPictureDialog();
    QVERIFY(files->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(files->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(files->nameFilters(), QStringList{QStringLiteral("Bitmaps (*.bmp)")});
}

// Starts from whatever control has the focus when the dialog opens and follows Tab from there, so
// the first entry also checks the initial focus.
void OptionsDialogTest::tabbingVisitsTheControlsInTheirOrder() {
    program->start();
    QStringList visited;
    runOptions([&](TfrmOptions* dialog) {
        QWidget* focus = QApplication::focusWidget();
        // There are nine stops, so the tenth visit has to be the OK button again, which proves
        // that the order closes into a ring. The count also ends the loop if Tab should get stuck.
        for (int i = 0; i < 10 && focus != nullptr; ++i) {
            // The spin edit's focus lies in its inner field.
            visited << (focus == dialog->txtScrollSpeed->lineEdit() ? dialog->txtScrollSpeed
                                                                    : focus)
                           ->objectName();
            QTest::keyClick(focus, Qt::Key_Tab);
            focus = QApplication::focusWidget();
        }
        QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
    });
    // Among the radio buttons, Tab stops at the selected one only.
    QCOMPARE(visited,
             (QStringList{"OKBtn", "CancelBtn", "txtScrollSpeed", "btnDefault", "chkShowNotes",
                          "chkShowPictures", "lstPictures", "chkPicturePreviewStretch",
                          "optPicturePositionTopCorner", "OKBtn"}));
}

// The speed, panes and position come from settings present at start-up, while the list is read
// from its file at the moment the dialog opens.
void OptionsDialogTest::openingFillsTheDialogFromTheRunningProgram() {
    const QByteArray settings =
        "[SETTINGS]\r\nScrollSpeed=300\r\nShowNotes=0\r\nShowPictures=1\r\nImagePosition=1\r\n";
    program->write("VCalend.INI", settings);
    program->start();
    // Written after start-up, as by hand while the program runs: the dialog takes the file's
    // list.
    program->write("VCal02.DAT", "first.bmp\r\nCaf\xe9.bmp\r\nthird.bmp\r\n");
    runOptions([](TfrmOptions* dialog) {
        QCOMPARE(dialog->txtScrollSpeed->value(), 300);
        QVERIFY(!dialog->chkShowNotes->isChecked());
        QVERIFY(dialog->chkShowPictures->isChecked());
        QCOMPARE(dialog->picturePosition(), 1);
        QCOMPARE(itemTexts(dialog->lstPictures),
                 (QStringList{"first.bmp", QStringLiteral("Caf\u00e9.bmp"), "third.bmp"}));
        QVERIFY(dialog->lstPictures->selectedRow() == -1);
        QCOMPARE(QApplication::focusWidget(), dialog->OKBtn);
        QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
    });
    // The running list holds the file's raw bytes, with é as the single byte E9, while the dialog
    // shows decoded text. The list has been replaced although the dialog was cancelled, because
    // the loading happens on opening.
    QCOMPARE(PictureList, (std::vector<std::string>{"first.bmp", "Caf\xe9.bmp", "third.bmp"}));
    QCOMPARE(program->read("VCalend.INI"), settings);
}

// Changes every option in one visit and then looks for each in three places: the dialog's result,
// the two files and the main window.
void OptionsDialogTest::okAppliesAndStoresEveryOption() {
    program->start();
    const QByteArray a = program->bitmap("a.bmp").toLocal8Bit();
    const QByteArray c = program->bitmap("c.bmp").toLocal8Bit();
    program->write("VCal02.DAT",
                   a + "\r\n" + program->bitmap("b.bmp").toLocal8Bit() + "\r\n" + c + "\r\n");
    QVERIFY(Form1->txtNotes->isVisibleTo(Form1));
    runOptions([](TfrmOptions* dialog) {
        dialog->txtScrollSpeed->lineEdit()->setText(QStringLiteral("750"));
        QTest::mouseClick(dialog->chkShowNotes, Qt::LeftButton);
        QTest::mouseClick(dialog->chkShowPictures, Qt::LeftButton);
        QTest::mouseClick(dialog->optPicturePositionResize, Qt::LeftButton);
        // Remove acts on the selected row, so the click on row 1 picks b.bmp, and a.bmp and c.bmp
        // are what has to be left.
        clickItem(dialog->lstPictures, 1);
        QTest::mouseClick(dialog->btnRemovePicture, Qt::LeftButton);
        clickOk(dialog);
    });
    QCOMPARE(frmOptions->modalResult(), int(ModalForm::Ok));
    QCOMPARE(program->read("VCalend.INI"), settingsBytes(750, false, false, 2));
    QCOMPARE(program->read("VCal02.DAT"), a + "\r\n" + c + "\r\n");
    QCOMPARE(PictureList, (std::vector<std::string>{a.toStdString(), c.toStdString()}));
    QCOMPARE(Form1->timScroll->interval(), quint16(750));
    QVERIFY(!Form1->txtNotes->isVisibleTo(Form1));
    QVERIFY(!Form1->panPictures->isVisibleTo(Form1));
    // Position 2 means stretched and not centred; 1 would be centred and not stretched, and 0
    // neither.
    QVERIFY(Form1->imgImage->stretch());
    QVERIFY(!Form1->imgImage->center());

    // Every option is written on every OK, changed or not.
    program->write("VCalend.INI", "[SETTINGS]\r\nImagePosition=2\r\n");
    // Nothing is changed in the dialog here, yet all four keys have to be in the file afterwards.
    // ImagePosition keeps its line at the top, and the three missing keys follow it.
    runOptions(clickOk);
    QCOMPARE(program->read("VCalend.INI"),
             QByteArray("[SETTINGS]\r\nImagePosition=2\r\nScrollSpeed=750\r\nShowNotes=0\r\n"
                        "ShowPictures=0\r\n"));
}

void OptionsDialogTest::anyCloseOtherThanOkChangesNothing_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("Escape") << 1;
    QTest::newRow("close box") << 2;
}

// Each way out has to count as Cancel: nothing is written, the main window stays as it was, and
// the edits made in the dialog are gone at the next opening.
void OptionsDialogTest::anyCloseOtherThanOkChangesNothing() {
    QFETCH(int, way);
    const QByteArray list = "a.bmp\r\nb.bmp\r\n";
    program->start();
    program->write("VCal02.DAT", list);
    // Differs from the 200 that the Default button puts in, so a speed that leaked out of the
    // cancelled dialog would be noticed.
    Form1->timScroll->setInterval(300);
    runOptions([way](TfrmOptions* dialog) {
        // Default ticks both panes, and the next click unticks the notes again. With the position
        // changed and the list cleared, each kind of option has been touched before the dialog is
        // closed.
        QTest::mouseClick(dialog->btnDefault, Qt::LeftButton);
        QTest::mouseClick(dialog->chkShowNotes, Qt::LeftButton);
        QTest::mouseClick(dialog->optPicturePositionCenter, Qt::LeftButton);
        QTest::mouseClick(dialog->btnClearPictures, Qt::LeftButton);
        switch (way) {
        case 0:
            QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
            break;
        case 1:
            QTest::keyClick(dialog->OKBtn, Qt::Key_Escape);
            break;
        default:
            dialog->close();
        }
    });
    QCOMPARE(frmOptions->modalResult(), int(ModalForm::Cancel));
    // Start-up found no settings file and cancelling must not create one, which is a stricter
    // check than comparing contents.
    QVERIFY(!QFile::exists(program->path("VCalend.INI")));
    QCOMPARE(program->read("VCal02.DAT"), list);
    // The two names come from the file as read on opening. Clearing worked on the dialog's own
    // rows, so the running list still has both.
    QCOMPARE(PictureList, (std::vector<std::string>{"a.bmp", "b.bmp"}));
    QCOMPARE(Form1->timScroll->interval(), quint16(300));
    QVERIFY(Form1->txtNotes->isVisibleTo(Form1));
    QVERIFY(!Form1->imgImage->center());

    // The next opening is filled anew.
    runOptions([](TfrmOptions* dialog) {
        QCOMPARE(dialog->txtScrollSpeed->value(), 300);
        QVERIFY(dialog->chkShowNotes->isChecked());
        QCOMPARE(dialog->picturePosition(), 0);
        QCOMPARE(itemTexts(dialog->lstPictures), (QStringList{"a.bmp", "b.bmp"}));
        QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
    });
}

// Enter presses a button that has the focus, so Cancel gives Cancel. From a field, a check box or
// the list it goes to the default button, which is OK.
void OptionsDialogTest::enterPressesTheFocusedButtonOrElseOk_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << "OKBtn" << int(ModalForm::Ok);
    QTest::newRow("Cancel") << "CancelBtn" << int(ModalForm::Cancel);
    QTest::newRow("speed field") << "txtScrollSpeed" << int(ModalForm::Ok);
    QTest::newRow("check box") << "chkShowNotes" << int(ModalForm::Ok);
    QTest::newRow("list") << "lstPictures" << int(ModalForm::Ok);
}

void OptionsDialogTest::enterPressesTheFocusedButtonOrElseOk() {
    QFETCH(QString, focused);
    QFETCH(int, result);
    program->start();
    runOptions([&](TfrmOptions* dialog) {
        auto* target = dialog->findChild<QWidget*>(focused);
        QVERIFY(target);
        // The key goes to whichever widget holds the focus afterwards and not to target, because
        // the speed control passes its focus on to the field inside it.
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(frmOptions->modalResult(), result);
    QCOMPARE(QFile::exists(program->path("VCalend.INI")), result == int(ModalForm::Ok));
}

// The limits are 10 and 2000, tested on and just beyond each. In the last row 65546 - 65536 = 10,
// so a stored value beyond 16 bits wraps round before the limits are applied.
void OptionsDialogTest::anIntervalOutsideTheLimitsOpensAsTheNearerLimit_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("0") << QByteArray("0") << 10;
    QTest::newRow("9") << QByteArray("9") << 10;
    QTest::newRow("10") << QByteArray("10") << 10;
    QTest::newRow("2000") << QByteArray("2000") << 2000;
    QTest::newRow("2001") << QByteArray("2001") << 2000;
    QTest::newRow("65535") << QByteArray("65535") << 2000;
    QTest::newRow("low 16 bits of 65546 are 10") << QByteArray("65546") << 10;
}

void OptionsDialogTest::anIntervalOutsideTheLimitsOpensAsTheNearerLimit() {
    QFETCH(QByteArray, stored);
    QFETCH(int, shown);
    program->write("VCalend.INI", "[SETTINGS]\r\nScrollSpeed=" + stored + "\r\n");
    program->start();
    int opened = 0;
    runOptions([&](TfrmOptions* dialog) {
        // Recorded here and compared after the dialog has closed. A failed comparison at this
        // point would leave the lambda before clickOk() and the dialog would stay open.
        opened = dialog->txtScrollSpeed->value();
        clickOk(dialog);
    });
    QCOMPARE(opened, shown);
    QCOMPARE(Form1->timScroll->interval(), quint16(shown));
    // Only the beginning is compared because OK adds the other options after this key.
    QVERIFY(program->read("VCalend.INI")
                .startsWith("[SETTINGS]\r\nScrollSpeed=" + QByteArray::number(shown) + "\r\n"));
}

// An empty field has no number to read, and OK then takes the lower limit of 10, not the default
// of 200 and not the speed in use before.
void OptionsDialogTest::anEmptySpeedFieldStoresTen() {
    program->start();
    runOptions([](TfrmOptions* dialog) {
        dialog->txtScrollSpeed->lineEdit()->clear();
        clickOk(dialog);
    });
    QCOMPARE(Form1->timScroll->interval(), quint16(10));
    QCOMPARE(program->read("VCalend.INI"), settingsBytes(10, true, true, 0));
}

// Enter in the field and a click on OK are separate ways to finish: with Enter the field never
// loses the focus, so the limits have to be applied without relying on that.
void OptionsDialogTest::aTypedSpeedBeyondTheLimitsStoresTheNearerLimit_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<int>("stored");
    QTest::newRow("70000, Enter in the field") << "70000" << true << 2000;
    QTest::newRow("0, Enter in the field") << "0" << true << 10;
    QTest::newRow("-5, Enter in the field") << "-5" << true << 10;
    QTest::newRow("1500, Enter in the field") << "1500" << true << 1500;
    QTest::newRow("70000, OK clicked") << "70000" << false << 2000;
}

void OptionsDialogTest::aTypedSpeedBeyondTheLimitsStoresTheNearerLimit() {
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(int, stored);
    program->start();
    runOptions([&](TfrmOptions* dialog) {
        QLineEdit* field = dialog->txtScrollSpeed->lineEdit();
        QTest::mouseClick(field, Qt::LeftButton);
        // A click into the field keeps the speed of 200 shown there, so the text is selected first
        // for the typed digits to replace it.
        field->selectAll();
        QTest::keyClicks(field, typed);
        if (byEnter) {
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            clickOk(dialog);
        }
    });
    QCOMPARE(frmOptions->modalResult(), int(ModalForm::Ok));
    QCOMPARE(Form1->timScroll->interval(), quint16(stored));
    QCOMPARE(program->read("VCalend.INI"), settingsBytes(stored, true, true, 0));
}

// Entering the field with a value at either limit, or with none, puts 200 there; values strictly
// between the limits stay. The arrow then steps from the result, so 2000 becomes 200 and then 199,
// while 500 simply becomes 499.
void OptionsDialogTest::enteringTheSpeedField_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("byDownArrow");
    QTest::addColumn<int>("after");
    QTest::newRow("10 by a click") << "10" << false << 200;
    QTest::newRow("2000 by a click") << "2000" << false << 200;
    QTest::newRow("11 by a click") << "11" << false << 11;
    QTest::newRow("1999 by a click") << "1999" << false << 1999;
    QTest::newRow("empty by a click") << "" << false << 200;
    QTest::newRow("typed 5 by a click") << "5" << false << 200;
    QTest::newRow("2000 by the down arrow") << "2000" << true << 199;
    QTest::newRow("500 by the down arrow") << "500" << true << 499;
}

void OptionsDialogTest::enteringTheSpeedField() {
    QFETCH(QString, text);
    QFETCH(bool, byDownArrow);
    QFETCH(int, after);
    program->start();
    runOptions([&](TfrmOptions* dialog) {
        dialog->txtScrollSpeed->lineEdit()->setText(text);
        // The two branches have different pointer types, so one is cast to QWidget* to give the
        // expression a common type.
        QWidget* target = byDownArrow ? static_cast<QWidget*>(dialog->txtScrollSpeed->downButton())
                                      : dialog->txtScrollSpeed->lineEdit();
        QTest::mouseClick(target, Qt::LeftButton);
        QCOMPARE(dialog->txtScrollSpeed->value(), after);
        QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
    });
}

// Default sets the speed to 200 and ticks both panes but leaves the position and the picture list
// alone. Like any other edit it counts only after OK, so the test visits the dialog twice,
// cancelling first.
void OptionsDialogTest::defaultTicksBothPanesAndSetsTheSpeedOnlyUntilCancel() {
    const QByteArray settings =
        "[SETTINGS]\r\nScrollSpeed=500\r\nShowNotes=0\r\nShowPictures=0\r\nImagePosition=1\r\n";
    program->write("VCalend.INI", settings);
    program->start();
    program->write("VCal02.DAT", "a.bmp\r\n");
    runOptions([](TfrmOptions* dialog) {
        QTest::mouseClick(dialog->btnDefault, Qt::LeftButton);
        QCOMPARE(dialog->txtScrollSpeed->value(), 200);
        QVERIFY(dialog->chkShowNotes->isChecked());
        QVERIFY(dialog->chkShowPictures->isChecked());
        QCOMPARE(dialog->picturePosition(), 1);
        QCOMPARE(itemTexts(dialog->lstPictures), QStringList{"a.bmp"});
        QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
    });
    QCOMPARE(program->read("VCalend.INI"), settings);
    QCOMPARE(Form1->timScroll->interval(), quint16(500));
    QVERIFY(!Form1->txtNotes->isVisibleTo(Form1));

    runOptions([](TfrmOptions* dialog) {
        // The earlier click on Default must have left no trace, so the dialog shows the running
        // program's 500 and the hidden notes again.
        QCOMPARE(dialog->txtScrollSpeed->value(), 500);
        QVERIFY(!dialog->chkShowNotes->isChecked());
        QTest::mouseClick(dialog->btnDefault, Qt::LeftButton);
        clickOk(dialog);
    });
    // The position is still 1, as in the original settings, since Default does not touch it.
    QCOMPARE(program->read("VCalend.INI"), settingsBytes(200, true, true, 1));
    QCOMPARE(program->read("VCal02.DAT"), QByteArray("a.bmp\r\n"));
    QVERIFY(Form1->txtNotes->isVisibleTo(Form1));
    QVERIFY(Form1->panPictures->isVisibleTo(Form1));
}

// Stored positions are brought into the range -1 to 2, where -1 means that no button is selected:
// 5 opens as 2, and -7 as -1. 65537 - 65536 = 1, so it opens as Center.
void OptionsDialogTest::theStoredPositionOpensLimitedAndOkStoresTheSelection_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<bool>("stretched");
    QTest::newRow("0") << QByteArray("0") << 0 << false << false;
    QTest::newRow("1") << QByteArray("1") << 1 << true << false;
    QTest::newRow("2") << QByteArray("2") << 2 << false << true;
    QTest::newRow("5 counts as Resize") << QByteArray("5") << 2 << false << true;
    QTest::newRow("-1 selects none") << QByteArray("-1") << -1 << false << false;
    QTest::newRow("-7 counts as none") << QByteArray("-7") << -1 << false << false;
    QTest::newRow("65537 read as 16 bits, as at start-up")
        << QByteArray("65537") << 1 << true << false;
}

void OptionsDialogTest::theStoredPositionOpensLimitedAndOkStoresTheSelection() {
    QFETCH(QByteArray, stored);
    QFETCH(int, selected);
    QFETCH(bool, centred);
    QFETCH(bool, stretched);
    program->write("VCalend.INI", "[SETTINGS]\r\nImagePosition=" + stored + "\r\n");
    program->start();
    // Start-up placed the picture by another value, so OK has to set both flags.
    Form1->imgImage->setCenter(!centred);
    Form1->imgImage->setStretch(!stretched);
    // No row expects -2, so the comparison fails if the answer never ran.
    int opened = -2;
    QList<bool> checked;
    runOptions([&](TfrmOptions* dialog) {
        opened = dialog->picturePosition();
        for (QRadioButton* button :
             {dialog->optPicturePositionTopCorner, dialog->optPicturePositionCenter,
              dialog->optPicturePositionResize}) {
            checked << button->isChecked();
        }
        clickOk(dialog);
    });
    QCOMPARE(opened, selected);
    // Counting the checked buttons shows that -1 really leaves all three off and that each other
    // position turns on exactly one.
    QCOMPARE(checked.count(true), selected < 0 ? 0 : 1);
    QCOMPARE(Form1->imgImage->center(), centred);
    QCOMPARE(Form1->imgImage->stretch(), stretched);
    // The value brought into range is stored, not the one found: -7 in the file comes back as -1.
    // The key keeps its place at the top, and the missing ones follow with their defaults.
    QCOMPARE(program->read("VCalend.INI"),
             "[SETTINGS]\r\nImagePosition=" + QByteArray::number(selected) +
                 "\r\nScrollSpeed=200\r\nShowNotes=1\r\nShowPictures=1\r\n");
}

// Picks the same file twice. The list keeps duplicates, so the stored file has to end with two
// equal lines after the old one.
void OptionsDialogTest::addingTakesTheFileChosenInTheFileDialog() {
    program->start();
    program->write("VCal02.DAT", "old.bmp\r\n");
    const QString picture = program->bitmap("sun.bmp");
    QString firstOffer, secondOffer;
    runOptions([&](TfrmOptions* dialog) {
        addThroughFileDialog(dialog, picture, &firstOffer);
        // The same file again: the dialog offers it, and the list takes it a second time.
        addThroughFileDialog(dialog, picture, &secondOffer);
        QCOMPARE(itemTexts(dialog->lstPictures), (QStringList{"old.bmp", picture, picture}));
        // Adding a picture does not select it, and since the preview follows the selection, it
        // stays empty.
        QVERIFY(dialog->lstPictures->selectedRow() == -1);
        QVERIFY(!dialog->imgImagePreview->graphic());
        clickOk(dialog);
    });
    QVERIFY(firstOffer.isEmpty());
    // On the second visit the file dialog offers the last file by its bare name, although the list
    // holds the full path.
    QCOMPARE(secondOffer, QStringLiteral("sun.bmp"));
    const QByteArray line = picture.toLocal8Bit() + "\r\n";
    QCOMPARE(program->read("VCal02.DAT"), "old.bmp\r\n" + line + line);
}

// After the file dialog closes, the list has to have the keyboard again. The check ends with one
// press of Enter, which would not reach OK if another window still held the focus.
void OptionsDialogTest::theFileDialogGivesTheKeyboardBack() {
    program->start();
    const QString picture = program->bitmap("sun.bmp");
    runOptions([&](TfrmOptions* dialog) {
        dialog->lstPictures->setFocus();
        // Focus can move a moment after setFocus(), so the comparison is repeated until it holds
        // or the time runs out.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->lstPictures);
        // Insert is "Add picture..."; the name typed shows the completion popup.
        const auto answer = answerFileDialog(picture);
        QTest::keyClick(dialog->lstPictures, Qt::Key_Insert);
        QVERIFY(answer->done());
        QCOMPARE(itemTexts(dialog->lstPictures), QStringList{picture});
        QTRY_COMPARE(QApplication::focusWidget(), dialog->lstPictures);
        QCOMPARE(QApplication::activeWindow(), dialog);
        // A completion popup is a window of its own and could hold on to the keyboard after the
        // file dialog has gone, so each must be absent or hidden.
        for (QCompleter* completer : dialog->dlgOpenPicture01->findChildren<QCompleter*>()) {
            QVERIFY(completer->popup() == nullptr || !completer->popup()->isVisible());
        }
        // Enter now is OK, at the first press.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    QCOMPARE(frmOptions->modalResult(), int(ModalForm::Ok));
    QCOMPARE(program->read("VCal02.DAT"), (picture + "\r\n").toLocal8Bit());
}

// Rows reach the view in batches, so the counts lie just below, on and just above one, two and
// three batches: with 64 to a batch, 63, 64, 65, then 127, 128, 129, then 191, 192, 193.
void OptionsDialogTest::anAddedPictureIsShownWithTheLastRowInView_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("byEnd"); // the last row brought into view by End, else the scroll bar
    // The list hands its rows to the view a batch at a time: the counts around each edge.
    const int batch = LazyListModel::kBatch;
    QTest::newRow("a small list") << 10 << false;
    for (const int edge : {batch, 2 * batch, 3 * batch}) {
        for (const int count : {edge - 1, edge, edge + 1}) {
            QTest::addRow("%d entries, scroll bar", count) << count << false;
        }
    }
    // The numbers in these two names are written out and match the counts only while kBatch is 64;
    // the counts themselves follow the constant.
    QTest::newRow("64 entries, End") << batch << true;
    QTest::newRow("129 entries, End") << 2 * batch + 1 << true;
}

// First brings the last row into view, by the keyboard or the scroll bar, then adds a picture. The
// new last row has to be visible, with the selection left as it was.
void OptionsDialogTest::anAddedPictureIsShownWithTheLastRowInView() {
    QFETCH(int, count);
    QFETCH(bool, byEnd);
    program->start();
    // Every row names the same existing bitmap, so whichever row becomes selected on the way, the
    // preview finds its picture and no error box gets in between.
    const QString old = program->bitmap("old.bmp");
    QByteArray listFile;
    for (int row = 0; row < count; ++row) {
        listFile += old.toLocal8Bit() + "\r\n";
    }
    program->write("VCal02.DAT", listFile);
    const QString added = program->bitmap("added.bmp", Qt::green);
    runOptions([&](TfrmOptions* dialog) {
        ListBox* list = dialog->lstPictures;
        QScrollBar* scrollBar = list->verticalScrollBar();
        if (byEnd) {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_End);
        } else {
            // As a user drags the bar to its end until the list has no more to show.
            for (int drag = 0; drag < 10 && (list->model()->rowCount() < count ||
                                             scrollBar->value() != scrollBar->maximum());
                 ++drag) {
                // Moving to the end can bring in another batch, which moves the maximum further
                // down, so this is repeated until all rows are there and the bar stands at its
                // end. Ten rounds are the limit; 193 rows fill four batches.
                scrollBar->setValue(scrollBar->maximum());
                QCoreApplication::processEvents();
            }
        }
        // Counts a row as visible only when it lies fully within the viewport. The test for an
        // empty rectangle comes first because a row that has not been laid out has no position to
        // judge.
        const auto inView = [list](int row) {
            const QRect item = list->visualRect(list->model()->index(row, 0));
            return !item.isEmpty() && item.top() >= 0 &&
                   item.bottom() <= list->viewport()->rect().bottom();
        };
        QVERIFY(inView(count - 1));
        const int selected = list->selectedRow();

        addThroughFileDialog(dialog, added);
        QCOMPARE(list->count(), count + 1);
        // The model must know all rows, not just the list box: a row still waiting in a later
        // batch could not be scrolled to.
        QCOMPARE(list->model()->rowCount(), count + 1);
        QCOMPARE(list->model()->index(count, 0).data().toString(), added);
        // Lets pending layout and scrolling take place before the position of the new row is
        // measured.
        QCoreApplication::processEvents();
        QVERIFY(inView(count));
        QCOMPARE(list->selectedRow(), selected);
        clickOk(dialog);
    });
    QCOMPARE(program->read("VCal02.DAT"), listFile + added.toLocal8Bit() + "\r\n");
}

// An existing bitmap lies in the directory, so there is something that could be added. The empty
// path makes answerFileDialog() press Cancel.
void OptionsDialogTest::cancellingTheFileDialogAddsNothing() {
    program->start();
    program->write("VCal02.DAT", "old.bmp\r\n");
    program->bitmap("sun.bmp");
    runOptions([&](TfrmOptions* dialog) {
        addThroughFileDialog(dialog, QString());
        QCOMPARE(itemTexts(dialog->lstPictures), QStringList{"old.bmp"});
        clickOk(dialog);
    });
    QCOMPARE(program->read("VCal02.DAT"), QByteArray("old.bmp\r\n"));
}

// Follows two names from the file dialog through the list, the preview and the stored file to the
// picture pane, where each has to open again from its stored bytes.
void OptionsDialogTest::aPictureNamedInAnyScriptIsStoredByItsBytesAndOpens() {
    program->start();
    // Neither name fits the files' code page (Windows-1252 here); both are the file system's
    // UTF-8.
    const ScopedFilesCodePage files(CodePage::windows1252);
    const QString polish = program->path(QStringLiteral("\u0141\u00F3d\u017A.bmp"));
    const QString japanese = program->path(QStringLiteral("\u65E5\u672C.bmp"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(polish, "BMP"));
    QVERIFY(image.save(japanese, "BMP"));
    // Watches for unexpected message boxes from here on. It is asked twice, after the dialog and
    // again after the pane has opened both pictures.
    NoModalExpected noErrorBox;
    runOptions([&](TfrmOptions* dialog) {
        // QTest types Latin-1 only: the name goes into the dialog's field as a whole.
        for (const QString& picked : {polish, japanese}) {
            ModalAnswer answer([&picked](QWidget* window) {
                auto* fileDialog = qobject_cast<QFileDialog*>(window);
                QVERIFY2(fileDialog, qPrintable(describeModal(window)));
                fileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(picked);
                fileDialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                    ->button(QDialogButtonBox::Open)
                    ->click();
            });
            QTest::mouseClick(dialog->btnAddPicture, Qt::LeftButton);
            QVERIFY(answer.done());
        }
        QCOMPARE(itemTexts(dialog->lstPictures), (QStringList{polish, japanese}));
        // Selecting the row loads the picture, so this shows that the name in the list still leads
        // to the file.
        clickItem(dialog->lstPictures, 1);
        QVERIFY(dialog->imgImagePreview->graphic());
        clickOk(dialog);
    });
    QVERIFY2(noErrorBox.clean(), qPrintable(noErrorBox.seen().join(", ")));
    // encodeName() gives the bytes the file system uses, which is what the list file has to hold
    // for names the code page cannot express.
    const QByteArray stored =
        QFile::encodeName(polish) + "\r\n" + QFile::encodeName(japanese) + "\r\n";
    QCOMPARE(program->read("VCal02.DAT"), stored);
    // The literal is split before "d" because a hex escape takes in every hex digit that follows,
    // so \xB3d would be read as one oversized character. The bytes are the UTF-8 of Ł, ó, d and ź.
    QVERIFY(stored.contains("\xC5\x81\xC3\xB3"
                            "d\xC5\xBA.bmp"));

    // Both open again in the picture pane.
    for (int pick : {0, 1}) {
        // Replaces the random choice by a fixed one, so that each of the two stored pictures is
        // opened once and neither is left to chance.
        const ScopedRandomSource fixed([pick](int) { return pick; });
        QVERIFY(RandomPicture());
    }
    QVERIFY2(noErrorBox.clean(), qPrintable(noErrorBox.seen().join(", ")));
}

// The folder name, a slash and the file name come to 150 + 1 + 104 = 255 bytes, so together with
// the path of the program directory the limit is passed wherever that directory lies.
void OptionsDialogTest::aPathLongerThan255BytesIsRefusedWhenPicked() {
    program->start();
    program->write("VCal02.DAT", "old.bmp\r\n");
    // Each name is within the file system's own limit; together they pass 255 bytes.
    const QString folder = program->path(QString(150, u'f'));
    QVERIFY(QDir().mkpath(folder));
    const QString longPath =
        folder + QLatin1Char('/') + QString(100, u'p') + QStringLiteral(".bmp");
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(longPath, "BMP"));
    QVERIFY(QFile::encodeName(longPath).size() > 255);
    const QString expected = QStringLiteral("This picture cannot be added: the list keeps paths of "
                                            "up to 255 bytes, and its path is %1 bytes long.")
                                 .arg(QFile::encodeName(longPath).size());
    runOptions([&](TfrmOptions* dialog) {
        const auto answer = answerFileDialog(longPath);
        // Both answers are prepared before the click, because one click brings up the file dialog
        // and then, while it is still being handled, the error box.
        ExpectMessageBox box(QStringLiteral("Error"), expected);
        QTest::mouseClick(dialog->btnAddPicture, Qt::LeftButton);
        QVERIFY(answer->done());
        QVERIFY2(box.matched(), qPrintable(box.seen()));
        QCOMPARE(itemTexts(dialog->lstPictures), QStringList{"old.bmp"});
        clickOk(dialog);
    });
    QCOMPARE(program->read("VCal02.DAT"), QByteArray("old.bmp\r\n"));
}

// Walks through Remove without a selection, Remove with one, Clear, and Clear on an empty list.
// None of them may raise an error box.
void OptionsDialogTest::removingAndClearingTheList() {
    program->start();
    const QString red = program->bitmap("red.bmp", Qt::red);
    const QString green = program->bitmap("green.bmp", Qt::green);
    const QString blue = program->bitmap("blue.bmp", Qt::blue);
    program->write("VCal02.DAT", (red + "\r\n" + green + "\r\n" + blue + "\r\n").toLocal8Bit());
    NoModalExpected noErrorBox;
    runOptions([&](TfrmOptions* dialog) {
        ListBox* list = dialog->lstPictures;
        QTest::mouseClick(dialog->btnRemovePicture, Qt::LeftButton);
        QCOMPARE(itemTexts(list), (QStringList{red, green, blue}));

        clickItem(list, 1);
        // Kept to compare the picture object itself later: the preview has to go on showing this
        // very picture after its row is removed and after the list is cleared.
        const auto shown = dialog->imgImagePreview->graphic();
        QVERIFY(shown);
        QTest::mouseClick(dialog->btnRemovePicture, Qt::LeftButton);
        QCOMPARE(itemTexts(list), (QStringList{red, blue}));
        QVERIFY(list->selectedRow() == -1);
        QCOMPARE(dialog->imgImagePreview->graphic(), shown);

        QTest::mouseClick(dialog->btnClearPictures, Qt::LeftButton);
        QCOMPARE(list->count(), 0);
        QTest::mouseClick(dialog->btnClearPictures, Qt::LeftButton);
        QCOMPARE(list->count(), 0);
        QCOMPARE(dialog->imgImagePreview->graphic(), shown);
        clickOk(dialog);
    });
    QVERIFY2(noErrorBox.clean(), qPrintable(noErrorBox.seen().join(", ")));
    // Storing an empty list leaves an empty file and does not remove it, so existence is checked
    // apart from the contents.
    QVERIFY(QFile::exists(program->path("VCal02.DAT")));
    QCOMPARE(program->read("VCal02.DAT"), QByteArray());
    QVERIFY(PictureList.empty());
}

// The list starts with three entries. In the list itself Delete removes the selected one, leaving
// two, and Ctrl+Delete removes the rest; with the focus anywhere else both keys must leave all
// three.
void OptionsDialogTest::deleteKeysActOnThePictureListOnly_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("afterDelete"); // entries left after Delete, then after Ctrl+Delete
    QTest::addColumn<int>("afterCtrlDelete");
    QTest::newRow("the picture list") << "lstPictures" << 2 << 0;
    for (const char* other :
         {"OKBtn", "CancelBtn", "txtScrollSpeed", "btnDefault", "chkShowNotes", "chkShowPictures",
          "chkPicturePreviewStretch", "optPicturePositionTopCorner"}) {
        QTest::newRow(other) << other << 3 << 3;
    }
}

void OptionsDialogTest::deleteKeysActOnThePictureListOnly() {
    QFETCH(QString, focused);
    QFETCH(int, afterDelete);
    QFETCH(int, afterCtrlDelete);
    program->start();
    const QString red = program->bitmap("red.bmp", Qt::red);
    const QString green = program->bitmap("green.bmp", Qt::green);
    const QString blue = program->bitmap("blue.bmp", Qt::blue);
    const QByteArray listFile = (red + "\r\n" + green + "\r\n" + blue + "\r\n").toLocal8Bit();
    program->write("VCal02.DAT", listFile);
    QStringList remaining;
    runOptions([&](TfrmOptions* dialog) {
        ListBox* list = dialog->lstPictures;
        // A row is selected in every case, so a Delete key that reached the list from another
        // control would have something to remove.
        clickItem(list, 1);
        QCOMPARE(list->selectedRow(), 1);
        auto* target = dialog->findChild<QWidget*>(focused);
        QVERIFY(target);
        // The speed control passes its focus to the field inside it, so the keys and the focus
        // check have to use that field.
        if (target == dialog->txtScrollSpeed) {
            target = dialog->txtScrollSpeed->lineEdit();
        }
        target->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_Delete);
        QCOMPARE(list->count(), afterDelete);
        QTest::keyClick(target, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(list->count(), afterCtrlDelete);
        remaining = itemTexts(list);
        clickOk(dialog);
    });
    if (afterCtrlDelete == 3) {
        QCOMPARE(remaining, (QStringList{red, green, blue}));
        QCOMPARE(program->read("VCal02.DAT"), listFile);
    } else {
        QCOMPARE(program->read("VCal02.DAT"), QByteArray());
    }
}

// The first entry loads, the second names a file that was never made, and the third is a bare name
// without a bitmap behind it. Both failures have to give the same message and leave the preview as
// it was.
void OptionsDialogTest::thePreviewShowsTheSelectionAndKeepsItsPictureOnAnError() {
    program->start();
    const QString good = program->bitmap("good.bmp");
    program->write("VCal02.DAT",
                   (good + "\r\n" + program->path("gone.bmp") + "\r\nnotes.txt\r\n").toLocal8Bit());
    runOptions([&](TfrmOptions* dialog) {
        ListBox* list = dialog->lstPictures;
        clickItem(list, 0);
        const auto shown = dialog->imgImagePreview->graphic();
        QVERIFY(shown);
        QCOMPARE(shown->naturalSize(), QSize(8, 8));
        // The two bad rows are reached in different ways, by the arrow key and by a click, since
        // both change the selection and have to load the picture.
        for (int row : {1, 2}) {
            ExpectMessageBox box(QStringLiteral("Error"), kPreviewError);
            if (row == 1) {
                QTest::keyClick(list, Qt::Key_Down);
            } else {
                clickItem(list, row);
            }
            QVERIFY2(box.matched(), qPrintable(box.seen()));
            // The error does not undo the move: the bad row stays the current one while the
            // preview still shows the picture from row 0.
            QCOMPARE(list->currentRow(), row);
            QCOMPARE(dialog->imgImagePreview->graphic(), shown);
        }
        QCOMPARE(list->count(), 3);
        QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
    });
    // The preview keeps its picture from one opening to the next.
    runOptions([&](TfrmOptions* dialog) {
        QVERIFY(dialog->imgImagePreview->graphic());
        QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
    });
}

// Three clicks leave the box off. That state lasts to the next opening even though the dialog was
// cancelled, because it belongs to the hidden form, and it is not stored with the settings.
void OptionsDialogTest::theResizeBoxSwitchesThePreviewsStretch() {
    program->start();
    runOptions([](TfrmOptions* dialog) {
        QTest::mouseClick(dialog->chkPicturePreviewStretch, Qt::LeftButton);
        QVERIFY(!dialog->imgImagePreview->stretch());
        QVERIFY(dialog->imgImagePreview->center());
        QTest::mouseClick(dialog->chkPicturePreviewStretch, Qt::LeftButton);
        QVERIFY(dialog->imgImagePreview->stretch());
        QTest::mouseClick(dialog->chkPicturePreviewStretch, Qt::LeftButton);
        QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
    });
    runOptions([](TfrmOptions* dialog) {
        QVERIFY(!dialog->chkPicturePreviewStretch->isChecked());
        QVERIFY(!dialog->imgImagePreview->stretch());
        clickOk(dialog);
    });
    QVERIFY(!program->read("VCalend.INI").contains("Resize"));
}

// The rows block one file each. With the list file blocked, the first three settings are already
// stored but ImagePosition is missing, which shows that the list is written before the position.
void OptionsDialogTest::aWriteErrorEndsTheSequenceAtThatStep_data() {
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("settingsAfter");
    QTest::newRow("settings file") << "VCalend.INI"
                                   << "Unable to write to %1." << QByteArray();
    QTest::newRow("list file") << "VCal02.DAT"
                               << "Cannot create file %1."
                               << QByteArray("[SETTINGS]\r\nScrollSpeed=700\r\nShowNotes=0\r\n"
                                             "ShowPictures=1\r\n");
}

// Shows the order in which OK works: the timer is set, the settings and panes follow, then the
// list file, and the picture position comes last. A failing write ends the sequence with one error
// box.
void OptionsDialogTest::aWriteErrorEndsTheSequenceAtThatStep() {
    QFETCH(QString, blocked);
    QFETCH(QString, message);
    QFETCH(QByteArray, settingsAfter);
    // A directory where the file belongs fails every write, for root as well.
    QVERIFY(QDir().mkpath(program->path(qPrintable(blocked))));
    program->start();
    QString report;
    // Two windows have to be answered for one click, the dialog and then the error box, so both
    // answers are set up here and runOptions() is not used.
    ModalAnswer options([](QWidget* window) {
        auto* dialog = qobject_cast<TfrmOptions*>(window);
        QVERIFY(dialog);
        dialog->txtScrollSpeed->setValue(700);
        dialog->chkShowNotes->setChecked(false);
        dialog->setPicturePosition(1);
        clickOk(dialog);
    });
    ModalAnswer error([&](QWidget* box) {
        report = messageBoxText(box);
        pressButton(box, QStringLiteral("OK"));
    });
    QTest::mouseClick(Form1->btnOptions, Qt::LeftButton);
    QVERIFY(options.done());
    QVERIFY(error.done());
    QCOMPARE(report, message.arg(program->path(qPrintable(blocked))));
    // Steps before the failing write are done, the ones after it are not.
    QCOMPARE(Form1->timScroll->interval(), quint16(700));
    // When the settings file is blocked, the first write already fails: the timer has its new
    // interval, but the notes are still visible and the list file was never created.
    if (blocked == QStringLiteral("VCalend.INI")) {
        QVERIFY(Form1->txtNotes->isVisibleTo(Form1));
        QVERIFY(!QFile::exists(program->path("VCal02.DAT")));
    } else {
        QCOMPARE(program->read("VCalend.INI"), settingsAfter);
        QVERIFY(!Form1->txtNotes->isVisibleTo(Form1));
    }
    // The dialog had asked for Center. Placing the picture comes after both writes, so it must not
    // have happened in either row.
    QVERIFY(!Form1->imgImage->center());
}

// The list is loaded before the dialog is shown, so when that fails the user sees only the error
// box, and the list in memory and the settings file stay as they were.
void OptionsDialogTest::anUnreadableListFileStopsBeforeTheDialog() {
    program->start();
    // Set after start-up to a name that is in no file, so the last checks can tell the list that
    // was kept from one that was loaded or emptied.
    PictureList = {"kept.bmp"};
    program->write("VCalend.INI", "[SETTINGS]\r\nImagePosition=2\r\n");
    // The hidden dialog is filled from three sources: the timer's interval, whether the notes are
    // visible, and the position in the settings file. Each gets a value here that differs from its
    // default.
    Form1->timScroll->setInterval(321);
    Form1->txtNotes->hide();
    // A regular file that every read fails on, for root as well.
    QCOMPARE(::symlink("/proc/self/mem", qPrintable(program->path("VCal02.DAT"))), 0);
    QString report;
    ModalAnswer error([&](QWidget* box) {
        report = describeModal(box);
        pressButton(box, QStringLiteral("OK"));
    });
    // Clicked directly and not through runOptions(), which would wait for an options dialog that
    // must not appear.
    QTest::mouseClick(Form1->btnOptions, Qt::LeftButton);
    QVERIFY(error.done());
    QVERIFY2(
        report.endsWith(QStringLiteral("|Cannot open file %1.").arg(program->path("VCal02.DAT"))),
        qPrintable(report));
    QVERIFY(!frmOptions->isVisible());
    // The steps before the load were done on the hidden dialog.
    QCOMPARE(frmOptions->txtScrollSpeed->value(), 321);
    QVERIFY(!frmOptions->chkShowNotes->isChecked());
    QCOMPARE(frmOptions->picturePosition(), 2);
    QCOMPARE(PictureList, std::vector<std::string>{"kept.bmp"});
    QCOMPARE(program->read("VCalend.INI"), QByteArray("[SETTINGS]\r\nImagePosition=2\r\n"));
}

// The list file removed while the program runs: the dialog shows what the file now holds,
// nothing, and OK stores that, instead of the list loaded earlier coming back.
void OptionsDialogTest::aListFileDeletedMeanwhileGivesAnEmptyList() {
    program->write("VCal02.DAT", "a.bmp\r\nb.bmp\r\n");
    // Neither bitmap exists, so start-up reports a picture it cannot open. The answer must be
    // ready before start(), or that box would wait for someone to press OK.
    ModalAnswer pictureError([](QWidget* box) { pressButton(box, QStringLiteral("OK")); });
    program->start();
    QVERIFY(pictureError.done());
    // Makes sure that start-up did load both names; only then does the empty list further down
    // show that the earlier one has not come back.
    QCOMPARE(PictureList, (std::vector<std::string>{"a.bmp", "b.bmp"}));
    QVERIFY(QFile::remove(program->path("VCal02.DAT")));
    runOptions([](TfrmOptions* dialog) {
        QCOMPARE(itemTexts(dialog->lstPictures), QStringList());
        clickOk(dialog);
    });
    QVERIFY(PictureList.empty());
    QVERIFY(QFile::exists(program->path("VCal02.DAT")));
    QCOMPARE(program->read("VCal02.DAT"), QByteArray());
    // Storing the empty list in place of the deleted file must not leave a backup file beside it.
    QVERIFY(!QFile::exists(program->path("VCal02.DAT.bak")));

    // Deleted again, and the dialog cancelled: the next close stores the empty list too.
    QVERIFY(QFile::remove(program->path("VCal02.DAT")));
    runOptions([](TfrmOptions* dialog) {
        QCOMPARE(itemTexts(dialog->lstPictures), QStringList());
        QTest::mouseClick(dialog->CancelBtn, Qt::LeftButton);
    });
    // The dialog was cancelled, so it stored nothing itself. The list it emptied on opening is
    // written when the main window closes, which creates the file again.
    QVERIFY(Form1->close());
    QCOMPARE(program->read("VCal02.DAT"), QByteArray());
}

// The generated main() creates the QApplication that every window here needs and runs all tests in
// one process, so state outside Program carries over unless cleanup() resets it.
QTEST_MAIN(OptionsDialogTest)
#include "options_dialog_test.moc"
