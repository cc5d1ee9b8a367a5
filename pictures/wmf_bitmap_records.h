#pragma once
// The bitmap records StretchDIB, DIBStretchBlt and DIBBitBlt, and the blits without a
// source (PatBlt and the bitmapless forms), as image or fill commands.

#include "pictures/wmf_budget.h"
#include "pictures/wmf_commands.h"
#include "pictures/wmf_palette.h"

#include <QByteArrayView>

#include <variant>

// An embedded bitmap, its pixels counted against the budget before decoding.
QImage decodeEmbeddedDib(QByteArrayView dib, WmfBudget& budget);

// A bitmap whose colour table holds 16-bit indices into the palette (DIB_PAL_COLORS), with
// that table replaced by the colours the indices name.
QByteArray dibWithPaletteColours(QByteArrayView dib, const WmfPalette* palette);

// What the record draws with the given current brush and palette; monostate when it draws nothing
// (an empty source, a raster operation that leaves the target as it is).
// A damaged bitmap throws PictureLoadError; the caller skips the record.
std::variant<std::monostate, WmfImage, WmfFill> readBlit(quint16 function, QByteArrayView params,
                                                         const WmfBrush& brush,
                                                         const WmfPalette* palette,
                                                         WmfBudget& budget);
