#include "options/Optdlg.h"

#include "desktop/dispatch.h"
#include "desktop/message_dialogs.h"
#include "options/radio_group.h"
#include "pictures/picture_entry.h"
#include "startup/form_fonts.h"
#include "widgets/image_control.h"

#include <QApplication>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QShortcut>
#include <QShowEvent>
#include <QStyledItemDelegate>

TfrmOptions* frmOptions = nullptr;

namespace {

constexpr int kPictureItemHeight = 13;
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
    buildForm(this, [this] { setupUi(this); });
    setFixedClientSize(QSize(388, 245));
    setPlacement(Placement::ScreenCenter);
    lstPictures->setItemDelegate(new FixedRowHeight(kPictureItemHeight, lstPictures));
    txtScrollSpeed->setSpokenName(QStringLiteral("Scroll speed"));
    // The entries at design, always replaced before the dialog is shown.
    lstPictures->setItems({QStringLiteral("xxx"), QStringLiteral("yyy")});

    bindHandlers();
    bindKeys();
}

void TfrmOptions::bindKeys() {
    // The picture buttons are flat and never take the focus, so each has a key: Insert
    // anywhere in the dialog adds a picture; Delete and Ctrl+Delete act on the list.
    const auto bind = [this](const QKeySequence& keys, QWidget* scope, FlatButton* button,
                             auto action) {
        auto* shortcut = new QShortcut(keys, scope);
        shortcut->setContext(scope == this ? Qt::WindowShortcut : Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, handler(action));
        button->setProperty("accessibleShortcut", keys.toString(QKeySequence::NativeText));
    };
    bind(QKeySequence(Qt::Key_Insert), this, btnAddPicture,
         [this] { btnAddPictureClick(btnAddPicture); });
    bind(QKeySequence(Qt::Key_Delete), lstPictures, btnRemovePicture,
         [this] { btnRemovePictureClick(btnRemovePicture); });
    bind(QKeySequence(Qt::CTRL | Qt::Key_Delete), lstPictures, btnClearPictures,
         [this] { btnClearPicturesClick(btnClearPictures); });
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
    connect(OKBtn, &QPushButton::clicked, this,
            handler([this] { setModalResult(ModalResult::Ok); }));
    connect(CancelBtn, &QPushButton::clicked, this,
            handler([this] { setModalResult(ModalResult::Cancel); }));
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
    connect(lstPictures, &ListBox::itemSelectionChanged, this,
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
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const int result = dialog->exec();
    returnFromFileDialog(focused);
    if (result != QDialog::Accepted) {
        return;
    }
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty()) {
        return;
    }
    lastChosenPicture = chosen.first();
    // The list file keeps at most 255 bytes of a path; a cut path would never open again.
    const std::optional<std::string> entry = pictureEntryOf(lastChosenPicture);
    if (!entry) {
        showErrorBox(QStringLiteral("This picture cannot be added: the list keeps paths of up to "
                                    "%1 bytes, and its path is %2 bytes long.")
                         .arg(kPictureEntryLimit)
                         .arg(QFile::encodeName(lastChosenPicture).size()));
        return;
    }
    addPictureItem(*entry);
}

void TfrmOptions::returnFromFileDialog(QWidget* focused) {
    // The file name completion can leave its popup open after the file dialog has closed,
    // where it would take the next key or click; and without a window manager nothing gives
    // this dialog the keyboard back, so Enter and Esc would go to the hidden file dialog.
    for (QCompleter* completer : dlgOpenPicture01->findChildren<QCompleter*>()) {
        if (completer->popup() != nullptr) {
            completer->popup()->hide();
        }
    }
    activateWindow();
    if (focused != nullptr && focused->window() == this) {
        focused->setFocus(Qt::ActiveWindowFocusReason);
    } else {
        OKBtn->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void TfrmOptions::btnRemovePictureClick(QObject* /*Sender*/) {
    // The list is left with no selection and the preview as it is.
    lstPictures->removeRow(lstPictures->selectedRow());
}

void TfrmOptions::btnClearPicturesClick(QObject* /*Sender*/) {
    lstPictures->clear();
}

void TfrmOptions::lstPicturesClick(QObject* /*Sender*/) {
    const int selected = lstPictures->selectedRow();
    if (selected < 0) {
        return;
    }
    try {
        imgImagePreview->setGraphic(
            loadPictureEntry(lstPictures->itemData(selected).toStdString()));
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
        entries.push_back(lstPictures->itemData(row).toStdString());
    }
    return entries;
}

void TfrmOptions::setPictureEntries(const std::vector<std::string>& entries) {
    // The list shows each path as text and keeps its file-system bytes for the list file.
    QStringList texts;
    QList<QByteArray> bytes;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    bytes.reserve(static_cast<qsizetype>(entries.size()));
    for (const std::string& entry : entries) {
        texts.append(pictureEntryText(entry));
        bytes.append(QByteArray(entry.data(), static_cast<qsizetype>(entry.size())));
    }
    lstPictures->setItems(std::move(texts), std::move(bytes));
}

void TfrmOptions::addPictureItem(const std::string& entry) {
    lstPictures->addItem(pictureEntryText(entry),
                         QByteArray(entry.data(), static_cast<qsizetype>(entry.size())));
}
