#pragma once
// A picture the image control can show: a raster image or a metafile. The image control
// renders it once for its current size and placement and then repaints from that render.

#include <QPainter>
#include <QRectF>
#include <QSize>

#include <stdexcept>

class Graphic {
public:
    virtual ~Graphic() = default;
    // The size the picture has when drawn unscaled, in logical pixels.
    virtual QSize naturalSize() const = 0;
    // Draws the whole picture scaled into target. Throws GraphicUnavailable when the
    // picture is no longer at hand (see releaseDecoded).
    virtual void draw(QPainter& painter, const QRectF& target) const = 0;
    // Frees the decoded picture when it can be decoded again for a later draw (a bitmap
    // that is still in its file); a graphic that cannot do that keeps everything. The image
    // control calls it once it holds its own rendering.
    virtual void releaseDecoded() const {}
};

// A released picture that could not be had again (its file changed or went away).
class GraphicUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
