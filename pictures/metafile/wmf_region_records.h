#pragma once
// The records that paint a region object (FillRegion, FrameRegion, PaintRegion,
// InvertRegion) and SetPixel, as fill and shape commands.

#include "pictures/metafile/wmf_commands.h"
#include "pictures/metafile/wmf_state.h"

#include <vector>

// The region's rectangles filled with the brush: FillRegion with its brush, PaintRegion
// with the selected one.
std::vector<WmfFill> regionFills(const WmfRegion& region, const WmfBrush& brush);

// The region's rectangles with their colours inverted.
std::vector<WmfFill> regionInversions(const WmfRegion& region);

// A border of the given logical width and height painted with the brush along the inside
// of the region's edges.
WmfShape regionFrame(const WmfRegion& region, const WmfBrush& brush, qreal width, qreal height);

// One logical unit at the point, in the colour.
WmfFill pixelFill(QPointF at, QRgb colour);
