#include "pictures/metafile/wmf_paint_tools.h"

#include "pictures/metafile/wmf_records.h"

QPen toQPen(const WmfPen& pen, qreal deviceScale) {
    if (pen.style == wmf::PsNull) {
        return Qt::NoPen;
    }
    // GDI draws a pen narrower than a device pixel one pixel wide, and its dashes only on
    // such pens; a Qt pen of width 0 is that one-pixel pen, dashes counted in pixels.
    const qreal deviceWidth = pen.width * deviceScale;
    const bool thin = !(deviceWidth > 1.5);
    QPen result(QColor::fromRgb(pen.colour), thin ? 0 : pen.width, Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin);
    if (!thin) {
        return result;
    }
    // GDI's dash lengths in pixels, which Qt counts in pen widths.
    switch (pen.style) {
    case wmf::PsDash:
        result.setDashPattern({18, 6});
        break;
    case wmf::PsDot:
        result.setDashPattern({3, 3});
        break;
    case wmf::PsDashDot:
        result.setDashPattern({9, 6, 3, 6});
        break;
    case wmf::PsDashDotDot:
        result.setDashPattern({9, 3, 3, 3, 3, 3});
        break;
    default:
        break;
    }
    if (result.style() != Qt::SolidLine) {
        result.setCapStyle(Qt::FlatCap);
    }
    return result;
}

QBrush toQBrush(const WmfBrush& brush, const QTransform& logicalToDevice) {
    QBrush result;
    switch (brush.style) {
    case wmf::BsNull:
        return Qt::NoBrush;
    case wmf::BsHatched: {
        // GDI's forward diagonal runs down from left to right, as Qt's does.
        static constexpr Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                     Qt::FDiagPattern, Qt::BDiagPattern,
                                                     Qt::CrossPattern, Qt::DiagCrossPattern};
        result = QBrush(QColor::fromRgb(brush.colour),
                        hatches[std::clamp(brush.hatch, 0, static_cast<int>(wmf::HsDiagCross))]);
        break;
    }
    case wmf::BsPattern:
        if (brush.pattern.isNull()) {
            return Qt::NoBrush;
        }
        result = QBrush(brush.pattern);
        break;
    default:
        return QBrush(QColor::fromRgb(brush.colour));
    }
    result.setTransform(logicalToDevice.inverted());
    return result;
}
