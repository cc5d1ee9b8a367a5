#pragma once
// Raster operations read the destination, and the picture pane draws into a transparent
// pixmap that a raster operation would take for black. A picture that combines with its
// destination is therefore drawn twice into layers, once over white and once over black:
// where the two agree the picture painted opaquely, where they differ by the full range it
// left the destination alone, and blends in between give their coverage. The layer that
// comes out has the picture's own transparency and is drawn over whatever the target holds.

#include <QPainter>
#include <QRectF>

#include <functional>

// Calls draw once per backdrop with a painter on a layer covering the part of target that
// the painter can reach; the painter has the same transform as the given one. Then draws
// the combined layer through the given painter.
void drawOverBackdrops(QPainter& painter, const QRectF& target,
                       const std::function<void(QPainter&)>& draw);
