#pragma once
// The message dialog: edits the message of one day.

#include "platform/modal_form.h"
#include "ui_Inputdlg.h"

#include <QtGlobal>

class TfrmInput : public ModalForm, public Ui::frmInput {
    Q_OBJECT
public:
    explicit TfrmInput(QWidget* parent = nullptr);

    void btnRemoveClick(QObject* Sender);
    void FormActivate(QObject* Sender);

    // 1 when the dialog was closed with Remove, 0 otherwise.
    qint16 RemoveRequested = 0;

protected:
    void activated() override;
};

extern TfrmInput* frmInput;
