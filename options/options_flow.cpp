// The options dialog run from the main window: filled from the running program, shown, and on
// OK every option applied and stored at once. An error from a file ends the run at that step;
// the steps before it stay done.

#include "app/Calwin.h"
#include "app/program_windows.h"
#include "options/Optdlg.h"
#include "pictures/Pictures.h"
#include "store/file_names.h"
#include "store/profile.h"
#include "widgets/spin_edit.h"
#include "widgets/timer16.h"

#include <QtGlobal>

#include <algorithm>

namespace {

constexpr char kSettings[] = "SETTINGS";

// The setting as the 16-bit number the placement has always been read as, with values past
// either end counting as no item or the last item.
int picturePositionSetting() {
    const auto stored = static_cast<qint16>(IniFile->readInteger(kSettings, "ImagePosition", 0));
    return std::clamp<int>(stored, -1, 2);
}

} // namespace

void TForm1::btnOptionsClick(QObject* /*Sender*/) {
    createProgramDialogs();
    frmOptions->txtScrollSpeed->setValue(timScroll->interval());
    frmOptions->chkShowNotes->setChecked(txtNotes->isVisibleTo(this));
    frmOptions->chkShowPictures->setChecked(panPictures->isVisibleTo(this));
    frmOptions->setPicturePosition(picturePositionSetting());
    const std::string listFile = programFilePath(kPictureListFileName);
    LoadPictureList(listFile);
    frmOptions->setPictureEntries(PictureList);

    frmOptions->showModal();
    if (frmOptions->modalResult() != ModalForm::mrOk) {
        return;
    }

    // Enter closes the dialog without the focus leaving the speed field, so a typed number
    // beyond the field's limits can still stand in it; it counts as the nearer limit, as it
    // would once the focus had left, rather than as the low 16 bits of whatever was typed.
    const SpinEdit& speed = *frmOptions->txtScrollSpeed;
    timScroll->setInterval(
        static_cast<quint16>(std::clamp(speed.value(), speed.minValue(), speed.maxValue())));
    IniFile->writeInteger(kSettings, "ScrollSpeed", timScroll->interval());
    txtNotes->setVisible(frmOptions->chkShowNotes->isChecked());
    IniFile->writeBool(kSettings, "ShowNotes", txtNotes->isVisibleTo(this));
    panPictures->setVisible(frmOptions->chkShowPictures->isChecked());
    IniFile->writeBool(kSettings, "ShowPictures", panPictures->isVisibleTo(this));
    PictureList = frmOptions->pictureEntries();
    SavePictureList(listFile);
    const int position = frmOptions->picturePosition();
    applyPicturePlacement(*imgImage, position);
    IniFile->writeInteger(kSettings, "ImagePosition", position);
}
