/*
 * Turns the parameter bytes of a figure record into a painter path in logical coordinates.
 * readFigure picks a reader by record function; each reader consumes the stream front to back, so
 * the order of the reads is the layout of the record. Readers of counted points compare the count
 * with the bytes left, then charge it to the budget, and only then build the path.
 */
#include "pictures/metafile/wmf_figure_records.h"

#include "pictures/metafile/wmf_geometry.h"
#include "pictures/metafile/wmf_records.h"
#include "pictures/reading/picture_load_error.h"

#include <vector>

namespace {

// Figure records store a rectangle as bottom, right, top, left.
QRectF readReversedRect(ByteReader& in) {
    // Each value is read in its own statement because C++ leaves the evaluation order of function
    // arguments open.
    const qreal bottom = in.i16();
    const qreal right = in.i16();
    const qreal top = in.i16();
    const qreal left = in.i16();
    return rectBetween(left, top, right, bottom);
}

// Points are stored x first here, the reverse of readPoint. The length is not checked, so callers
// must do that beforehand.
void appendPoints(QPainterPath& path, ByteReader& in, int count) {
    for (int i = 0; i < count; ++i) {
        const qreal x = in.i16();
        const qreal y = in.i16();
        if (i == 0) {
            path.moveTo(x, y);
        } else {
            path.lineTo(x, y);
        }
    }
}

WmfFigure readPolygon(ByteReader& in, bool closed, WmfBudget& budget) {
    const int count = in.i16();
    // A point is two 16-bit values, so 10 points need 40 bytes. The count is signed and may come
    // out negative.
    if (count < 0 || static_cast<qint64>(count) * 4 > in.remaining()) {
        throw PictureLoadError("Metafile point count exceeds its record");
    }
    budget.takePoints(count);
    WmfFigure figure{{}, closed};
    if (count < 2) {
        return figure;
    }
    appendPoints(figure.path, in, count);
    if (closed) {
        figure.path.closeSubpath();
    }
    return figure;
}

WmfFigure readPolyPolygon(ByteReader& in, WmfBudget& budget) {
    const int polygons = in.u16();
    if (static_cast<qint64>(polygons) * 2 > in.remaining()) {
        throw PictureLoadError("Metafile polygon count exceeds its record");
    }
    std::vector<int> counts(static_cast<std::size_t>(polygons));
    // The sum is 64-bit because 65535 polygons of 65535 points, about 4.29 billion, would overflow
    // an int.
    qint64 total = 0;
    for (int& count : counts) {
        count = in.u16();
        total += count;
    }
    if (total * 4 > in.remaining()) {
        throw PictureLoadError("Metafile point count exceeds its record");
    }
    budget.takePoints(total);
    WmfFigure figure;
    // All the counts come before the first point, so the points are cut into polygons by the
    // counts kept above.
    for (int count : counts) {
        appendPoints(figure.path, in, count);
        if (count > 0) {
            figure.path.closeSubpath();
        }
    }
    return figure;
}

WmfFigure readArc(quint16 function, ByteReader& in) {
    // The record holds the end before the start, while arcPath takes the start first.
    const QPointF end = readPoint(in);
    const QPointF start = readPoint(in);
    const QRectF bounds = readReversedRect(in);
    const ArcKind kind = function == wmf::Arc   ? ArcKind::Arc
                         : function == wmf::Pie ? ArcKind::Pie
                                                : ArcKind::Chord;
    return WmfFigure{arcPath(kind, bounds, start, end), kind != ArcKind::Arc};
}

} // namespace

QPointF readPoint(ByteReader& in) {
    const qreal y = in.i16();
    const qreal x = in.i16();
    return QPointF(x, y);
}

WmfFigure readFigure(quint16 function, ByteReader& in, WmfBudget& budget) {
    WmfFigure figure;
    switch (function) {
    case wmf::Polygon:
        return readPolygon(in, true, budget);
    case wmf::Polyline:
        return readPolygon(in, false, budget);
    case wmf::PolyPolygon:
        return readPolyPolygon(in, budget);
    case wmf::Arc:
    case wmf::Pie:
    case wmf::Chord:
        return readArc(function, in);
    case wmf::RoundRect: {
        const qreal cornerHeight = std::abs(in.i16());
        const qreal cornerWidth = std::abs(in.i16());
        // The record gives the full size of the corner ellipse and Qt takes radii, so a corner
        // width of 20 becomes 10.
        figure.path.addRoundedRect(readReversedRect(in), cornerWidth / 2, cornerHeight / 2);
        return figure;
    }
    case wmf::Ellipse:
        figure.path.addEllipse(readReversedRect(in));
        return figure;
    default:
        figure.path.addRect(readReversedRect(in));
        return figure;
    }
}
