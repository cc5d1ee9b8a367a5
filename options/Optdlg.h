#pragma once
// The options dialog: the ticker speed, which panes are shown, the picture list and the
// picture placement. Its handlers touch only its own controls; runOptionsDialog
// (options_flow.h), run by the main window's btnOptionsClick, fills it from the running
// program, shows it, and applies and stores its contents when it closes with OK.

#include "widgets/modal_form.h"
// The build makes the form header while moc reads this one, so moc could meet it half
// written; moc needs nothing from it, and the compiler sees it once it is whole.
#ifndef Q_MOC_RUN
#include "ui_Optdlg.h"
#endif

#include <QString>

#include <string>
#include <vector>

class QFileDialog;

class TfrmOptions : public ModalForm, public Ui::frmOptions {
    Q_OBJECT
public:
    explicit TfrmOptions(QWidget* parent = nullptr);

    // Asks for a bitmap to add to the list; the last file chosen is offered again. Made at
    // its first use: a file dialog costs a good part of the program's start-up.
    QFileDialog* dlgOpenPicture01 = nullptr;
    QFileDialog* openPictureDialog();

    void txtScrollSpeedEnter(QObject* Sender);
    void btnDefaultClick(QObject* Sender);
    void btnAddPictureClick(QObject* Sender);
    void btnRemovePictureClick(QObject* Sender);
    void btnClearPicturesClick(QObject* Sender);
    void lstPicturesClick(QObject* Sender);
    void chkPicturePreviewStretchClick(QObject* Sender);

    // The selected item of optPicturePosition: 0 "Top corner", 1 "Center", 2 "Resize", or -1
    // when none is selected.
    int picturePosition() const;
    // Selects item index; -1 (or any value naming no item) selects none.
    void setPicturePosition(int index);

    // The items of lstPictures as picture list entries (the paths' own bytes), in order.
    std::vector<std::string> pictureEntries() const;
    // Replaces the items by entries, leaving none selected; lstPicturesClick does not run.
    void setPictureEntries(const std::vector<std::string>& entries);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bindHandlers();
    void bindKeys();
    // Puts the keyboard back where it was before the file dialog opened.
    void returnFromFileDialog(QWidget* focused);
    void addPictureItem(const std::string& entry);

    QString lastChosenPicture;
};

extern TfrmOptions* frmOptions;
