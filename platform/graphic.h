#pragma once
// A picture the image control can show: a raster image or a metafile. The image control
// renders it once for its current size and placement and then repaints from that render.

#include <QPainter>
#include <QRectF>
#include <QSize>

class Graphic {
public:
    virtual ~Graphic() = default;
    // The size the picture has when drawn unscaled, in logical pixels.
    virtual QSize naturalSize() const = 0;
    // Draws the whole picture scaled into target.
    virtual void draw(QPainter& painter, const QRectF& target) const = 0;
};
