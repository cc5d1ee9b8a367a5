#pragma once
// The bitmap records StretchDIB, DIBStretchBlt and DIBBitBlt, and the blits without a
// source (PatBlt and the bitmapless forms), as image or fill commands.

#include "pictures/wmf_budget.h"
#include "pictures/wmf_commands.h"

#include <QByteArrayView>

#include <variant>

// An embedded bitmap, its pixels counted against the budget before decoding.
QImage decodeEmbeddedDib(QByteArrayView dib, WmfBudget& budget);

// What the record draws with the given current brush; monostate when it draws nothing
// (an empty source, a raster operation that leaves the target as it is, palette colours).
std::variant<std::monostate, WmfImage, WmfFill> readBlit(quint16 function, QByteArrayView params,
                                                         const WmfBrush& brush, WmfBudget& budget);
