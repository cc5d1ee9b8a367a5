#pragma once
// Figures of the metafile records as painter paths in logical coordinates.

#include <QPainterPath>
#include <QPointF>
#include <QRectF>

enum class ArcKind { Arc, Pie, Chord };

// The part of the ellipse in bounds that runs counterclockwise from the ray through
// start to the ray through end (both from the centre); equal rays give the whole
// ellipse. A pie closes through the centre, a chord straight back to its start; an arc
// stays open. Empty bounds give an empty path.
QPainterPath arcPath(ArcKind kind, const QRectF& bounds, QPointF start, QPointF end);

// The rectangle between two corners given in any order.
QRectF rectBetween(qreal left, qreal top, qreal right, qreal bottom);

#include <QTransform>

struct WmfWindow;

// The mapping that puts the logical window onto the target rectangle.
QTransform windowToTarget(const WmfWindow& window, const QRectF& target);
