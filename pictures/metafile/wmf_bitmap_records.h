#pragma once
// The bitmap records (StretchDIB, DIBStretchBlt, DIBBitBlt, SetDIBitsToDevice and the
// old-style BitBlt and StretchBlt), and the blits without a source (PatBlt and the
// bitmapless forms), as image or fill commands.

#include "pictures/metafile/wmf_budget.h"
#include "pictures/metafile/wmf_commands.h"
#include "pictures/metafile/wmf_palette.h"

#include <QByteArrayView>

#include <variant>

// An embedded bitmap, its pixels counted against the budget before decoding.
QImage decodeEmbeddedDib(QByteArrayView dib, WmfBudget& budget);

// A bitmap whose colour table holds 16-bit indices into the palette (DIB_PAL_COLORS), with
// that table replaced by the colours the indices name.
QByteArray dibWithPaletteColours(QByteArrayView dib, const WmfPalette* palette);

// A device-dependent bitmap as the old-style BitBlt and StretchBlt records hold it (type,
// width, height, bytes per row, planes, bits per pixel, rows from the top). Monochrome
// bits of 0 take the foreground (the text colour), of 1 the background colour; 24 and 32
// bits are blue, green, red. Other depths throw PictureLoadError.
QImage decodeDeviceBitmap(QByteArrayView bitmap, QRgb foreground, QRgb background,
                          WmfBudget& budget);

// The colours a monochrome device-dependent bitmap is drawn in.
struct WmfMonochrome {
    QRgb foreground = qRgb(0, 0, 0);
    QRgb background = qRgb(255, 255, 255);
};

// What the record draws with the given current brush and palette; monostate when it draws nothing
// (an empty source, a raster operation that leaves the target as it is). The blits take
// StretchDIB, DIBStretchBlt, DIBBitBlt, PatBlt, the old-style BitBlt and StretchBlt, and
// SetDIBitsToDevice. A damaged bitmap throws PictureLoadError; the caller skips the record.
std::variant<std::monostate, WmfImage, WmfFill>
readBlit(quint16 function, QByteArrayView params, const WmfBrush& brush, const WmfPalette* palette,
         WmfMonochrome monochrome, WmfBudget& budget);
