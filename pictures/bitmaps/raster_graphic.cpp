/*
 * Draws a bitmap from a finished image or straight from its file bytes. fromBitmapFile picks the
 * form: a bitmap that cannot be decoded in parts is decoded there, any other waits for draw. An
 * unscaled draw then decodes just a part each time, until a scaled or rotated one makes whole()
 * decode and keep the full picture, which later draws use.
 */
#include "pictures/bitmaps/raster_graphic.h"

#include "pictures/bitmaps/bmp_decoder.h"

#include <QPaintDevice>

// pictureSize is declared before picture, so the size is read before the image is moved away.
RasterGraphic::RasterGraphic(QImage decoded)
    : pictureSize(decoded.size()), picture(std::move(decoded)) {}

RasterGraphic::RasterGraphic(QByteArray file, const CheckedDib& checked)
    : pictureSize(checked.size()), bitmapFile(std::move(file)), bitmap(checked) {}

std::shared_ptr<const RasterGraphic> RasterGraphic::fromBitmapFile(QByteArray file) {
    // The checked bitmap refers to the bytes it was checked in; moving the array keeps them
    // where they are.
    const CheckedDib checked = checkBmp(file);
    if (!checked.decodesInParts()) {
        return std::make_shared<const RasterGraphic>(checked.decode());
    }
    return std::shared_ptr<const RasterGraphic>(new RasterGraphic(std::move(file), checked));
}

const QImage& RasterGraphic::whole() const {
    if (picture.isNull() && bitmap) {
        picture = bitmap->decode();
    }
    return picture;
}

void RasterGraphic::draw(QPainter& painter, const QRectF& target) const {
    const bool unscaled = target.size() == QSizeF(pictureSize) &&
                          painter.worldTransform().type() <= QTransform::TxTranslate;
    if (!bitmap || !picture.isNull() || !unscaled) {
        painter.drawImage(target, whole());
        return;
    }
    // What the painter can show of the picture, in the picture's own pixels.
    QRectF shown = target;
    if (painter.hasClipping()) {
        shown &= painter.clipBoundingRect();
    }
    if (const QPaintDevice* device = painter.device()) {
        const qreal ratio = device->devicePixelRatioF();
        shown &= painter.worldTransform().inverted().mapRect(
            QRectF(0, 0, device->width() / ratio, device->height() / ratio));
    }
    // Rounds outwards so that partly shown pixels are included: with the target at x 10, a shown
    // area starting at x 200.5 gives a part starting at column 190.
    const QRect part =
        shown.translated(-target.topLeft()).toAlignedRect() & QRect(QPoint(0, 0), pictureSize);
    if (part.isEmpty()) {
        return;
    }
    painter.drawImage(target.topLeft() + QPointF(part.topLeft()), bitmap->decodePart(part));
}
