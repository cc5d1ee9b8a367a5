#include "options/Optdlg.h"

#include "options/radio_group.h"
#include "pictures/picture_loader.h"
#include "platform/dispatch.h"
#include "platform/form_fonts.h"
#include "platform/image_control.h"
#include "platform/message_dialogs.h"
#include "platform/text_codec.h"

#include <QFileDialog>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

TfrmOptions* frmOptions = nullptr;

namespace {

constexpr int kPictureItemHeight = 13;
constexpr std::size_t kShortTextLength = 255;
constexpr int kDefaultScrollSpeed = 200;

// Gives every row of a list the same height, whatever its font asks for.
class FixedRowHeight : public QStyledItemDelegate {
public:
    FixedRowHeight(int height, QObject* parent) : QStyledItemDelegate(parent), rowHeight(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight};
    }

private:
    int rowHeight;
};

} // namespace

TfrmOptions::TfrmOptions(QWidget* parent) : ModalForm(parent) {
    setupUi(this);
    applyFormFontSizes(this);
    setFixedClientSize(QSize(388, 245));
    setPlacement(Placement::ScreenCenter);
    lstPictures->setItemDelegate(new FixedRowHeight(kPictureItemHeight, lstPictures));

    bindHandlers();
}

QFileDialog* TfrmOptions::openPictureDialog() {
    if (dlgOpenPicture01 == nullptr) {
        dlgOpenPicture01 = new QFileDialog(this);
        dlgOpenPicture01->setObjectName(QStringLiteral("dlgOpenPicture01"));
        // Qt's own dialog, the same on every desktop, which also lets the tests drive it.
        dlgOpenPicture01->setOption(QFileDialog::DontUseNativeDialog);
        dlgOpenPicture01->setAcceptMode(QFileDialog::AcceptOpen);
        dlgOpenPicture01->setFileMode(QFileDialog::ExistingFile);
        dlgOpenPicture01->setNameFilter(QStringLiteral("Bitmaps (*.bmp)"));
    }
    return dlgOpenPicture01;
}

void TfrmOptions::bindHandlers() {
    connect(OKBtn, &QPushButton::clicked, this, handler([this] { setModalResult(mrOk); }));
    connect(CancelBtn, &QPushButton::clicked, this, handler([this] { setModalResult(mrCancel); }));
    connect(txtScrollSpeed, &SpinEdit::entered, this,
            handler([this] { txtScrollSpeedEnter(txtScrollSpeed); }));
    connect(btnDefault, &QPushButton::clicked, this,
            handler([this] { btnDefaultClick(btnDefault); }));
    connect(btnAddPicture, &FlatButton::clicked, this,
            handler([this] { btnAddPictureClick(btnAddPicture); }));
    connect(btnRemovePicture, &FlatButton::clicked, this,
            handler([this] { btnRemovePictureClick(btnRemovePicture); }));
    connect(btnClearPictures, &FlatButton::clicked, this,
            handler([this] { btnClearPicturesClick(btnClearPictures); }));
    connect(lstPictures, &QListWidget::itemSelectionChanged, this,
            handler([this] { lstPicturesClick(lstPictures); }));
    connect(chkPicturePreviewStretch, &QCheckBox::toggled, this,
            handler([this] { chkPicturePreviewStretchClick(chkPicturePreviewStretch); }));
}

void TfrmOptions::showEvent(QShowEvent* event) {
    ModalForm::showEvent(event);
    // Each opening starts on OK, wherever the focus was when the dialog last closed; a
    // return from a message box or the file dialog leaves it where it is.
    if (!event->spontaneous()) {
        OKBtn->setFocus();
    }
}

void TfrmOptions::txtScrollSpeedEnter(QObject* /*Sender*/) {
    const int speed = txtScrollSpeed->value();
    if (speed <= txtScrollSpeed->minValue() || speed >= txtScrollSpeed->maxValue()) {
        txtScrollSpeed->setValue(kDefaultScrollSpeed);
    }
}

void TfrmOptions::btnDefaultClick(QObject* /*Sender*/) {
    txtScrollSpeed->setValue(kDefaultScrollSpeed);
    chkShowNotes->setChecked(true);
    chkShowPictures->setChecked(true);
}

void TfrmOptions::btnAddPictureClick(QObject* /*Sender*/) {
    QFileDialog* dialog = openPictureDialog();
    if (!lastChosenPicture.isEmpty()) {
        dialog->selectFile(lastChosenPicture);
    }
    if (dialog->exec() != QDialog::Accepted) {
        return;
    }
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty()) {
        return;
    }
    lastChosenPicture = chosen.first();
    // A path is a short text: what the list keeps is what the list file will hold.
    addPictureItem(toCp1252(lastChosenPicture).substr(0, kShortTextLength));
}

void TfrmOptions::btnRemovePictureClick(QObject* /*Sender*/) {
    const QList<QListWidgetItem*> selected = lstPictures->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    // The view would select the next row in place of the removed one; the list is left with
    // no selection and the preview as it is.
    const QSignalBlocker quiet(lstPictures);
    delete lstPictures->takeItem(lstPictures->row(selected.first()));
    lstPictures->setCurrentItem(nullptr);
    lstPictures->clearSelection();
}

void TfrmOptions::btnClearPicturesClick(QObject* /*Sender*/) {
    const QSignalBlocker quiet(lstPictures);
    lstPictures->clear();
}

void TfrmOptions::lstPicturesClick(QObject* /*Sender*/) {
    const QList<QListWidgetItem*> selected = lstPictures->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    try {
        imgImagePreview->setGraphic(loadPicture(selected.first()->text()));
    } catch (const std::exception&) {
        showErrorBox(
            QStringLiteral("ERROR - CAN'T OPEN IMAGE FILE [TfrmOptions.lstPicturesClick]"));
    }
}

void TfrmOptions::chkPicturePreviewStretchClick(QObject* /*Sender*/) {
    imgImagePreview->setStretch(chkPicturePreviewStretch->isChecked());
}

int TfrmOptions::picturePosition() const {
    return radioGroupIndex(*optPicturePosition);
}

void TfrmOptions::setPicturePosition(int index) {
    setRadioGroupIndex(*optPicturePosition, index);
}

std::vector<std::string> TfrmOptions::pictureEntries() const {
    std::vector<std::string> entries;
    entries.reserve(static_cast<std::size_t>(lstPictures->count()));
    for (int row = 0; row < lstPictures->count(); ++row) {
        entries.push_back(toCp1252(lstPictures->item(row)->text()));
    }
    return entries;
}

void TfrmOptions::setPictureEntries(const std::vector<std::string>& entries) {
    const QSignalBlocker quiet(lstPictures);
    lstPictures->clear();
    for (const std::string& entry : entries) {
        addPictureItem(entry);
    }
}

void TfrmOptions::addPictureItem(const std::string& entry) {
    lstPictures->addItem(fromCp1252(entry));
}
