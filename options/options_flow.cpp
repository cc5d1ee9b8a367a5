#include "options/options_flow.h"

#include "options/Optdlg.h"
#include "pictures/Pictures.h"
#include "store/profile.h"
#include "widgets/spin_edit.h"
#include "widgets/timer16.h"

#include <QtGlobal>

#include <algorithm>

namespace {

constexpr char kSettings[] = "SETTINGS";

// The setting as the 16-bit number the placement has always been read as, with values past
// either end counting as no item or the last item.
int picturePositionSetting(const TIniFile& settings) {
    const auto stored = static_cast<qint16>(settings.readInteger(kSettings, "ImagePosition", 0));
    return std::clamp<int>(stored, -1, 2);
}

} // namespace

void runOptionsDialog(TfrmOptions& dialog, const OptionsTargets& targets, TIniFile& settings,
                      const std::string& pictureListFile) {
    dialog.txtScrollSpeed->setValue(targets.ticker.interval());
    dialog.chkShowNotes->setChecked(targets.notes.isVisibleTo(&targets.window));
    dialog.chkShowPictures->setChecked(targets.picturePane.isVisibleTo(&targets.window));
    dialog.setPicturePosition(picturePositionSetting(settings));
    LoadPictureList(pictureListFile);
    dialog.setPictureEntries(PictureList);

    dialog.showModal();
    if (dialog.modalResult() != ModalForm::Ok) {
        return;
    }

    // Enter closes the dialog without the focus leaving the speed field, so a typed number
    // beyond the field's limits can still stand in it; it counts as the nearer limit, as it
    // would once the focus had left, rather than as the low 16 bits of whatever was typed.
    const SpinEdit& speed = *dialog.txtScrollSpeed;
    targets.ticker.setInterval(
        static_cast<quint16>(std::clamp(speed.value(), speed.minValue(), speed.maxValue())));
    settings.writeInteger(kSettings, "ScrollSpeed", targets.ticker.interval());
    targets.notes.setVisible(dialog.chkShowNotes->isChecked());
    settings.writeBool(kSettings, "ShowNotes", targets.notes.isVisibleTo(&targets.window));
    targets.picturePane.setVisible(dialog.chkShowPictures->isChecked());
    settings.writeBool(kSettings, "ShowPictures", targets.picturePane.isVisibleTo(&targets.window));
    PictureList = dialog.pictureEntries();
    SavePictureList(pictureListFile);
    const int position = dialog.picturePosition();
    applyPicturePlacement(targets.image, position);
    settings.writeInteger(kSettings, "ImagePosition", position);
}
