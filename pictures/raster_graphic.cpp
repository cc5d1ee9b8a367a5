/*
 * Stretches the whole image to the target rectangle, whatever its proportions.
 */
#include "pictures/raster_graphic.h"

void RasterGraphic::draw(QPainter& painter, const QRectF& target) const {
    painter.drawImage(target, picture);
}
