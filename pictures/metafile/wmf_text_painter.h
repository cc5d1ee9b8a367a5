#pragma once

#include "pictures/metafile/wmf_commands.h"

#include <QFont>
#include <QPainter>
#include <QTransform>

// The font of a metafile text at the device scale; scaleY is the vertical scale from
// logical units to device pixels. A font with an average character width is stretched to
// it.
QFont deviceFont(const WmfFont& font, qreal scaleY);

// Draws a TextOut or ExtTextOut command. The glyphs stay upright and unmirrored whatever
// the signs of the mapping, as GDI draws them; the mapping's sizes scale them, a
// horizontal stretch included. With TA_UPDATECP the text starts at currentPosition and
// moves it past the text.
void paintText(QPainter& painter, const QTransform& logicalToDevice, const WmfText& text,
               const WmfBackground& background, QPointF& currentPosition);
