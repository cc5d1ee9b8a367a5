/*
 * Wraps a loaded raster picture so that its pixels can be dropped and brought back by the loader
 * at the next draw. The file's stamp and the natural size, both kept from the first load, decide
 * whether a reload still gives the same picture.
 */
#include "pictures/reloadable_picture.h"

#include "pictures/bitmaps/raster_graphic.h"

#include <sys/stat.h>

ReloadablePicture::FileStamp ReloadablePicture::stampOf(const std::string& file) {
    struct stat status {};
    // A failed lookup or anything but a regular file gives the default stamp, whose -1 bytes
    // load() takes as "cannot be reloaded".
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    return {static_cast<long long>(status.st_size), status.st_mtim};
}

std::shared_ptr<const Graphic> ReloadablePicture::load(const std::string& file, Loader load) {
    // Taken before loading: if the file is replaced meanwhile, the older stamp makes the next
    // reload fail instead of showing other contents.
    const FileStamp before = stampOf(file);
    std::shared_ptr<const Graphic> graphic = load();
    if (dynamic_cast<const RasterGraphic*>(graphic.get()) == nullptr || before.bytes < 0) {
        return graphic;
    }
    return std::shared_ptr<const Graphic>(
        new ReloadablePicture(file, std::move(load), before, std::move(graphic)));
}

// size is declared before decoded, so it is read from graphic before graphic is moved away.
ReloadablePicture::ReloadablePicture(std::string file, Loader load, FileStamp fileStamp,
                                     std::shared_ptr<const Graphic> graphic)
    : fileName(std::move(file)), loader(std::move(load)), stamp(fileStamp),
      size(graphic->naturalSize()), decoded(std::move(graphic)) {}

void ReloadablePicture::releaseDecoded() const {
    decoded.reset();
}

void ReloadablePicture::draw(QPainter& painter, const QRectF& target) const {
    if (!decoded) {
        if (!(stampOf(fileName) == stamp)) {
            throw GraphicUnavailable("the picture's file has changed");
        }
        try {
            decoded = loader();
        } catch (const std::exception& error) {
            throw GraphicUnavailable(error.what());
        }
        // The new image is dropped before throwing; otherwise the next draw would find decoded set
        // and paint it unchecked.
        if (!decoded || decoded->naturalSize() != size) {
            decoded.reset();
            throw GraphicUnavailable("the picture's file has changed");
        }
    }
    decoded->draw(painter, target);
}
