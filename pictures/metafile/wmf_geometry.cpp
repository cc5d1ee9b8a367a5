#include "pictures/metafile/wmf_geometry.h"

#include "pictures/metafile/wmf_commands.h"

#include <cmath>
#include <numbers>

namespace {

// The angle Qt's arc functions take for the point where the ray through p meets the
// ellipse. They measure the angle on the unit circle before it is stretched to the
// ellipse, so the ray's direction is first squeezed back onto the circle.
qreal parametricAngle(const QRectF& bounds, QPointF p) {
    const QPointF centre = bounds.center();
    const qreal dx = (p.x() - centre.x()) / (bounds.width() / 2);
    const qreal dy = (centre.y() - p.y()) / (bounds.height() / 2);
    if (dx == 0 && dy == 0) {
        return 0;
    }
    return std::atan2(dy, dx) * 180 / std::numbers::pi;
}

} // namespace

QPainterPath arcPath(ArcKind kind, const QRectF& bounds, QPointF start, QPointF end) {
    QPainterPath path;
    if (bounds.width() <= 0 || bounds.height() <= 0) {
        return path;
    }
    const qreal from = parametricAngle(bounds, start);
    qreal sweep = parametricAngle(bounds, end) - from;
    while (sweep <= 0) {
        sweep += 360;
    }
    if (kind == ArcKind::Pie) {
        path.moveTo(bounds.center());
        path.arcTo(bounds, from, sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(bounds, from);
        path.arcTo(bounds, from, sweep);
        if (kind == ArcKind::Chord) {
            path.closeSubpath();
        }
    }
    return path;
}

QRectF rectBetween(qreal left, qreal top, qreal right, qreal bottom) {
    return QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
}

QTransform windowToTarget(const WmfWindow& window, const QRectF& target) {
    const qreal scaleX = target.width() / window.extent.width() * window.viewportScale.width();
    const qreal scaleY = target.height() / window.extent.height() * window.viewportScale.height();
    const QPointF origin(target.left() + window.viewportShift.x() * target.width(),
                         target.top() + window.viewportShift.y() * target.height());
    return QTransform(scaleX, 0, 0, scaleY, origin.x() - window.origin.x() * scaleX,
                      origin.y() - window.origin.y() * scaleY);
}
