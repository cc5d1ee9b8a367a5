#pragma once
// Metafile pens and brushes as Qt's.

#include "pictures/wmf_commands.h"

#include <QBrush>
#include <QPen>
#include <QTransform>

// Width 0 is one device pixel. Dashed styles apply to lines one unit wide at most, as in
// GDI; wider ones are drawn solid.
QPen toQPen(const WmfPen& pen);

// Hatches and patterns keep their device-pixel size however the picture is scaled, as
// GDI's do; logicalToDevice is the mapping the brush is used under.
QBrush toQBrush(const WmfBrush& brush, const QTransform& logicalToDevice);
