#pragma once
// The message dialog: edits the message of one day.

#include "widgets/modal_form.h"
// The build makes the form header while moc reads this one, so moc could meet it half
// written; moc needs nothing from it, and the compiler sees it once it is whole.
#ifndef Q_MOC_RUN
#include "ui_Inputdlg.h"
#endif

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
