#include "pictures/metafile/wmf_region_records.h"

#include "pictures/metafile/wmf_records.h"

namespace {

// Beyond this many rectangles each one is framed on its own, which keeps the work of the
// path operations small on regions of many scans.
constexpr std::size_t maxFramedTogether = 64;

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
            fills.push_back(
                WmfFill{rect, WmfBrush{}, {{Operand::Black, QPainter::RasterOp_NotDestination}}});
        }
    }
    return fills;
}

WmfShape regionFrame(const WmfRegion& region, const WmfBrush& brush, qreal width, qreal height) {
    // What stays of the region when it is moved by the border in each direction is its
    // inside; the frame is the rest.
    const auto frameOf = [width, height](const std::vector<QRectF>& rects) {
        const QPainterPath outer = unionOf(rects);
        QPainterPath inner = outer;
        for (const QPointF shift :
             {QPointF(width, 0), QPointF(-width, 0), QPointF(0, height), QPointF(0, -height)}) {
            inner = inner.intersected(outer.translated(shift));
        }
        return outer.subtracted(inner);
    };
    QPainterPath frame;
    if (region.rects.size() <= maxFramedTogether) {
        frame = frameOf(region.rects);
    } else {
        for (const QRectF& rect : region.rects) {
            frame.addPath(frameOf({rect}));
        }
        frame.setFillRule(Qt::WindingFill);
    }
    WmfPen none;
    none.style = wmf::PsNull;
    return WmfShape{frame, none, brush};
}

WmfFill pixelFill(QPointF at, QRgb colour) {
    WmfBrush brush;
    brush.style = wmf::BsSolid;
    brush.colour = colour;
    return WmfFill{QRectF(at, QSizeF(1, 1)), brush, patternCopy};
}
