#pragma once
// The figures of Polygon, Polyline, PolyPolygon, Rectangle, RoundRect, Ellipse, Arc, Pie
// and Chord records as paths in logical coordinates.

#include "pictures/metafile/wmf_budget.h"
#include "pictures/reading/byte_reader.h"

#include <QPainterPath>

struct WmfFigure {
    QPainterPath path;
    // Open figures (polylines, arcs) are stroked only.
    bool closed = true;
};

// The figure of the record with these parameters. Point counts are checked against the
// record; a polygon or polyline of fewer than two points gives an empty path.
WmfFigure readFigure(quint16 function, ByteReader& in, WmfBudget& budget);

QPointF readPoint(ByteReader& in);
