#include "pictures/metafile/wmf_backdrop.h"

#include <QImage>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Two layers of this size and the result take about 100 MB.
constexpr qint64 maxLayerPixels = 8LL * 1024 * 1024;

// The device's size in the painter's device-independent pixels, when it has one.
std::optional<QSizeF> logicalSize(const QPaintDevice* device) {
    if (!device || device->width() <= 0 || device->height() <= 0) {
        return std::nullopt;
    }
    const QSizeF size(device->width(), device->height());
    // Images and pixmaps count their pixels; widgets already count logical ones.
    if (device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap) {
        return size / device->devicePixelRatioF();
    }
    return size;
}

QImage layerOver(QColor backdrop, QSize pixels, qreal pixelRatio, const QTransform& transform,
                 const std::function<void(QPainter&)>& draw) {
    QImage layer(pixels, QImage::Format_RGB32);
    layer.setDevicePixelRatio(pixelRatio);
    layer.fill(backdrop);
    QPainter painter(&layer);
    painter.setTransform(transform);
    draw(painter);
    return layer;
}

// The picture's colour and coverage from its renderings over white and over black. A
// pixel blended over the backdrop at coverage a gives white - black = (1 - a) * 255 in
// every channel; the rendering over black is then the premultiplied colour. A pixel that
// does not fit (an inversion or exclusive or of the destination) keeps its rendering over
// white, as the viewers show it, opaque.
QRgb combined(QRgb overWhite, QRgb overBlack) {
    if (overWhite == overBlack) {
        return overWhite;
    }
    const int dr = qRed(overWhite) - qRed(overBlack);
    const int dg = qGreen(overWhite) - qGreen(overBlack);
    const int db = qBlue(overWhite) - qBlue(overBlack);
    if (dr < 0 || dg < 0 || db < 0 || std::max({dr, dg, db}) - std::min({dr, dg, db}) > 8) {
        return overWhite | 0xFF000000;
    }
    const int alpha = 255 - (dr + dg + db) / 3;
    const auto channel = [alpha](int value) { return std::min(value, alpha); };
    return qRgba(channel(qRed(overBlack)), channel(qGreen(overBlack)), channel(qBlue(overBlack)),
                 alpha);
}

} // namespace

void drawOverBackdrops(QPainter& painter, const QRectF& target,
                       const std::function<void(QPainter&)>& draw) {
    const QPaintDevice* device = painter.device();
    const qreal pixelRatio = device ? device->devicePixelRatioF() : 1;
    // The layer covers, in the painter's device-independent pixels, the target within the
    // clip and the device.
    QRectF area = painter.transform().mapRect(target);
    if (painter.hasClipping()) {
        area &= painter.transform().mapRect(painter.clipBoundingRect());
    }
    if (const auto size = logicalSize(device)) {
        area &= QRectF(QPointF(0, 0), *size);
    }
    const QRect place = area.toAlignedRect();
    if (place.isEmpty()) {
        return;
    }
    const QSize pixels(static_cast<int>(std::ceil(place.width() * pixelRatio)),
                       static_cast<int>(std::ceil(place.height() * pixelRatio)));
    if (static_cast<qint64>(pixels.width()) * pixels.height() > maxLayerPixels) {
        // Too large to draw twice: drawn straight onto the target instead.
        draw(painter);
        return;
    }
    const QTransform shifted =
        painter.transform() * QTransform::fromTranslate(-place.left(), -place.top());
    const QImage white = layerOver(Qt::white, pixels, pixelRatio, shifted, draw);
    const QImage black = layerOver(Qt::black, pixels, pixelRatio, shifted, draw);

    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(pixelRatio);
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* overWhite = reinterpret_cast<const QRgb*>(white.constScanLine(y));
        const auto* overBlack = reinterpret_cast<const QRgb*>(black.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            out[x] = combined(overWhite[x], overBlack[x]);
        }
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(QPointF(place.topLeft()), result);
    painter.restore();
}
