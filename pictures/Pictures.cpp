#include "pictures/Pictures.h"

#include "core/random_source.h"
#include "desktop/message_dialogs.h"
#include "pictures/picture_entry.h"
#include "pictures/reloadable_picture.h"
#include "store/data_files.h"
#include "widgets/graphic.h"
#include "widgets/image_control.h"

std::vector<std::string> PictureList;

void LoadPictureList(const std::string& fileName) {
    seedRandomFromTimeOfDay();
    // Whether the file is there is decided by the read itself: a file removed a moment
    // earlier gives the empty list, never the error and the old list.
    PictureList = loadListIfPresent(fileName).value_or(std::vector<std::string>{});
}

void SavePictureList(const std::string& fileName) {
    saveList(PictureList, fileName);
}

std::shared_ptr<const Graphic> RandomPicture() {
    if (PictureList.empty()) {
        return nullptr;
    }
    const std::string& entry =
        PictureList[static_cast<std::size_t>(randomIndex(static_cast<int>(PictureList.size())))];
    try {
        return ReloadablePicture::load(entry, [entry] { return loadPictureEntry(entry); });
    } catch (const std::exception&) {
        showErrorBox(QStringLiteral("ERROR - CAN'T OPEN IMAGE FILE [Pictures.RandomPicture]"));
        return nullptr;
    }
}

void applyPicturePlacement(ImageControl& image, int position) {
    image.setCenter(position == 1);
    image.setStretch(position == 2);
}
