/*
 * Wires the message dialog's three buttons to modal results. OK and Remove both close it with Ok,
 * so editDayMessage() must read RemoveRequested after showModal() to tell storing the text from
 * clearing it.
 */
#include "calendar/Inputdlg.h"

#include "desktop/dispatch.h"
#include "startup/form_fonts.h"
#include "widgets/unstorable_input.h"

TfrmInput* frmInput = nullptr;

TfrmInput::TfrmInput(QWidget* parent) : ModalForm(parent) {
    buildForm(this, [this] { setupUi(this); });
    setFixedClientSize(QSize(393, 104));
    setPlacement(Placement::Designed, QPoint(210, 165));
    // The text goes to the settings file as it stands.
    refuseUnstorableInput(txtText);
    connect(btnOK, &QPushButton::clicked, this,
            handler([this] { setModalResult(ModalResult::Ok); }));
    connect(btnCancel, &QPushButton::clicked, this,
            handler([this] { setModalResult(ModalResult::Cancel); }));
    connect(btnRemove, &QPushButton::clicked, this, handler([this] { btnRemoveClick(btnRemove); }));
}

void TfrmInput::btnRemoveClick(QObject* /*Sender*/) {
    RemoveRequested = 1;
    setModalResult(ModalResult::Ok);
}

// Drops a Remove left over from an earlier showing, which would turn the next OK into a removal.
void TfrmInput::FormActivate(QObject* /*Sender*/) {
    RemoveRequested = 0;
}

void TfrmInput::activated() {
    dispatch([this] { FormActivate(this); });
}
