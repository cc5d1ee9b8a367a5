/*
 * Turns regions and single pixels into fills and shapes for the replay. Fills and inversions take
 * the region's rectangles one by one, while the frame needs them joined into one outline, so that
 * it follows the region's edge and not that of each rectangle.
 */
#include "pictures/wmf_region_records.h"

#include "pictures/wmf_records.h"

namespace {

using Operand = WmfRasterPass::Operand;

const std::vector<WmfRasterPass> patternCopy{
    {Operand::Pattern, QPainter::CompositionMode_SourceOver}};

QPainterPath unionOf(const std::vector<QRectF>& rects) {
    QPainterPath path;
    for (const QRectF& rect : rects) {
        if (!rect.isEmpty()) {
            path.addRect(rect);
        }
    }
    return path.simplified();
}

} // namespace

std::vector<WmfFill> regionFills(const WmfRegion& region, const WmfBrush& brush) {
    std::vector<WmfFill> fills;
    for (const QRectF& rect : region.rects) {
        if (!rect.isEmpty()) {
            fills.push_back(WmfFill{rect, brush, patternCopy});
        }
    }
    return fills;
}

std::vector<WmfFill> regionInversions(const WmfRegion& region) {
    std::vector<WmfFill> fills;
    for (const QRectF& rect : region.rects) {
        if (!rect.isEmpty()) {
            // RasterOp_NotDestination inverts what is already painted and ignores the source, so
            // the default brush only fills the field.
            fills.push_back(
                WmfFill{rect, WmfBrush{}, {{Operand::Black, QPainter::RasterOp_NotDestination}}});
        }
    }
    return fills;
}

WmfShape regionFrame(const WmfRegion& region, const WmfBrush& brush, qreal width, qreal height) {
    // What stays of the region when each of its rectangles is moved by the border in each
    // direction is its inside; the frame is the rest.
    const QPainterPath outer = unionOf(region.rects);
    QPainterPath inner = outer;
    for (const QPointF shift :
         {QPointF(width, 0), QPointF(-width, 0), QPointF(0, height), QPointF(0, -height)}) {
        // outer is shifted each time, not the shrinking inner. For a region from 0 to 100 and
        // width 5, the two sideways shifts leave 5 to 95, so the frame is 5 wide on both sides.
        inner = inner.intersected(outer.translated(shift));
    }
    WmfPen none;
    // Without the null pen the frame's outline would also be stroked, making it wider than asked.
    none.style = wmf::PsNull;
    return WmfShape{outer.subtracted(inner), none, brush};
}

WmfFill pixelFill(QPointF at, QRgb colour) {
    WmfBrush brush;
    brush.style = wmf::BsSolid;
    brush.colour = colour;
    // One logical unit square, so its size on the device follows the window's scale.
    return WmfFill{QRectF(at, QSizeF(1, 1)), brush, patternCopy};
}
