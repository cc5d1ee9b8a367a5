#pragma once

#include "pictures/bitmaps/dib_decoder.h"
#include "widgets/graphic.h"

#include <QByteArray>
#include <QImage>

#include <optional>

// A bitmap or icon: an image drawn scaled into the target, transparency kept.
//
// A .bmp file that decodes in parts is kept as its checked bytes and decoded when drawn;
// drawn at its natural size, only the part the painter shows is decoded, so a large bitmap
// in the small picture pane costs a few rows of work rather than the whole picture.
class RasterGraphic final : public Graphic {
public:
    explicit RasterGraphic(QImage decoded);
    // Checks the file at once; throws PictureLoadError where decodeBmp would.
    static std::shared_ptr<const RasterGraphic> fromBitmapFile(QByteArray file);

    QSize naturalSize() const override { return pictureSize; }
    void draw(QPainter& painter, const QRectF& target) const override;

private:
    RasterGraphic(QByteArray file, const CheckedDib& checked);
    const QImage& whole() const;

    QSize pictureSize;
    // The decoded picture: given, or decoded from the file at the first scaled draw.
    mutable QImage picture;
    QByteArray bitmapFile;
    std::optional<CheckedDib> bitmap;
};
