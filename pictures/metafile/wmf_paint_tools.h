#pragma once
// Metafile pens and brushes as Qt's.

#include "pictures/metafile/wmf_commands.h"

#include <QBrush>
#include <QPen>
#include <QTransform>

// The pen's width is in logical units, deviceScale device pixels to a unit. A pen that comes
// to no more than a device pixel or so (width 0 included) is drawn one pixel wide, and only
// such pens are dashed, as in GDI; wider ones are drawn solid.
QPen toQPen(const WmfPen& pen, qreal deviceScale);

// Hatches and patterns keep their device-pixel size however the picture is scaled, as
// GDI's do; logicalToDevice is the mapping the brush is used under.
QBrush toQBrush(const WmfBrush& brush, const QTransform& logicalToDevice);
