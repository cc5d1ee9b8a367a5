#include "pictures/picture_loader.h"

#include "pictures/bitmaps/ico_decoder.h"
#include "pictures/bitmaps/raster_graphic.h"
#include "pictures/metafile/wmf_parser.h"
#include "pictures/metafile/wmf_player.h"
#include "pictures/picture_file.h"
#include "pictures/reading/picture_limits.h"

#include <initializer_list>
#include <QFile>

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
    return decodePicture(kind, bytes.toByteArray());
}

std::shared_ptr<const Graphic> decodePicture(PictureKind kind, const QByteArray& bytes) {
    switch (kind) {
    case PictureKind::Bitmap:
        return RasterGraphic::fromBitmapFile(bytes);
    case PictureKind::Icon:
        return std::make_shared<RasterGraphic>(decodeIco(bytes));
    case PictureKind::Metafile:
        return std::make_shared<WmfGraphic>(parseWmf(bytes));
    }
    throw PictureLoadError("Unknown picture kind");
}

namespace {

bool startsWith(QByteArrayView start, std::initializer_list<int> bytes) {
    if (start.size() < static_cast<qsizetype>(bytes.size())) {
        return false;
    }
    qsizetype at = 0;
    for (int byte : bytes) {
        if (static_cast<unsigned char>(start[at++]) != byte) {
            return false;
        }
    }
    return true;
}

// Refuses, from its first bytes, a file that its decoder would refuse anyway, so that a
// huge or endless file of the wrong kind is not read to its limit first. Only what each
// decoder requires of every file is checked.
void checkStartOf(PictureKind kind, QByteArrayView start) {
    bool plausible = false;
    switch (kind) {
    case PictureKind::Bitmap:
        plausible = startsWith(start, {'B', 'M'});
        break;
    case PictureKind::Icon:
        // Reserved word 0, then type 1 (icon) or 2 (cursor); or a bare PNG stream.
        plausible = startsWith(start, {0, 0, 1, 0}) || startsWith(start, {0, 0, 2, 0}) ||
                    startsWith(start, {0x89, 'P', 'N', 'G'});
        break;
    case PictureKind::Metafile:
        // The placeable header's key, or a metafile header: type 1 or 2, nine words long.
        plausible = startsWith(start, {0xD7, 0xCD, 0xC6, 0x9A}) ||
                    startsWith(start, {1, 0, 9, 0}) || startsWith(start, {2, 0, 9, 0});
        break;
    }
    if (!plausible) {
        throw PictureLoadError("Not a picture of its kind");
    }
}

} // namespace

std::shared_ptr<const Graphic> loadPicture(const QString& path) {
    return loadPictureFile(QFile::encodeName(path).toStdString());
}

std::shared_ptr<const Graphic> loadPictureFile(const std::string& path) {
    // The extensions are ASCII, so reading the bytes one to a character finds them in any
    // encoding of the name.
    const std::optional<PictureKind> kind =
        pictureKindOf(QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size())));
    if (!kind) {
        throw PictureLoadError("Not a picture file name: " + path);
    }
    const QByteArray bytes =
        readPictureFile(path, picture_limits::maxFileBytes,
                        [kind](QByteArrayView start) { checkStartOf(*kind, start); });
    return decodePicture(*kind, bytes);
}
