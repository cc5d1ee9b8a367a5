#include "pictures/picture_loader.h"

#include "pictures/bmp_decoder.h"
#include "pictures/ico_decoder.h"
#include "pictures/picture_limits.h"
#include "pictures/raster_graphic.h"
#include "pictures/wmf_parser.h"
#include "pictures/wmf_player.h"

#include <QFile>
#include <QFileInfo>

std::optional<PictureKind> pictureKindOf(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return std::nullopt;
    }
    const QString extension = path.mid(dot + 1);
    if (extension.isEmpty() || extension.size() > 3 || extension.contains(QLatin1Char('/')) ||
        extension.contains(QLatin1Char('\\'))) {
        return std::nullopt;
    }
    const QString upper = extension.toUpper();
    if (upper == QLatin1String("BMP")) {
        return PictureKind::Bitmap;
    }
    if (upper == QLatin1String("ICO")) {
        return PictureKind::Icon;
    }
    if (upper == QLatin1String("WMF")) {
        return PictureKind::Metafile;
    }
    return std::nullopt;
}

std::shared_ptr<const Graphic> decodePicture(PictureKind kind, QByteArrayView bytes) {
    switch (kind) {
    case PictureKind::Bitmap:
        return std::make_shared<RasterGraphic>(decodeBmp(bytes));
    case PictureKind::Icon:
        return std::make_shared<RasterGraphic>(decodeIco(bytes));
    case PictureKind::Metafile:
        return std::make_shared<WmfGraphic>(parseWmf(bytes));
    }
    throw PictureLoadError("Unknown picture kind");
}

std::shared_ptr<const Graphic> loadPicture(const QString& path) {
    const std::optional<PictureKind> kind = pictureKindOf(path);
    if (!kind) {
        throw PictureLoadError("Not a picture file name: " + path.toStdString());
    }
    // Only regular files: a directory cannot be read, and a pipe or device could block or
    // never end.
    if (!QFileInfo(path).isFile()) {
        throw PictureLoadError("Cannot open picture file " + path.toStdString());
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw PictureLoadError("Cannot open picture file " + path.toStdString());
    }
    if (file.size() > picture_limits::maxFileBytes) {
        throw PictureLoadError("Picture file too large: " + path.toStdString());
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() != file.size()) {
        throw PictureLoadError("Cannot read picture file " + path.toStdString());
    }
    return decodePicture(*kind, bytes);
}
