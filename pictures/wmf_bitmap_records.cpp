#include "pictures/wmf_bitmap_records.h"

#include "pictures/byte_reader.h"
#include "pictures/dib_decoder.h"
#include "pictures/dib_header.h"
#include "pictures/picture_load_error.h"
#include "pictures/wmf_figure_records.h"
#include "pictures/wmf_records.h"

namespace {

using Blit = std::variant<std::monostate, WmfImage, WmfFill>;

// The raster operation's index (the high word's low byte) as a composition mode.
QPainter::CompositionMode sourceMode(quint32 rop) {
    switch (rop >> 16 & 0xFF) {
    case 0xEE: // SRCPAINT
        return QPainter::RasterOp_SourceOrDestination;
    case 0x88: // SRCAND
        return QPainter::RasterOp_SourceAndDestination;
    case 0x66: // SRCINVERT
        return QPainter::RasterOp_SourceXorDestination;
    case 0x33: // NOTSRCCOPY
        return QPainter::RasterOp_NotSource;
    case 0x44: // SRCERASE
        return QPainter::RasterOp_SourceAndNotDestination;
    case 0x11: // NOTSRCERASE
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case 0xBB: // MERGEPAINT
        return QPainter::RasterOp_NotSourceOrDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

WmfBrush solid(QRgb colour) {
    WmfBrush brush;
    brush.style = wmf::BsSolid;
    brush.colour = colour;
    return brush;
}

Blit blitWithoutSource(quint32 rop, QByteArrayView params, const WmfBrush& brush) {
    // The destination is always the last four words: height, width, y, x.
    if (params.size() < 12) {
        throw PictureLoadError("Metafile blit record too short");
    }
    ByteReader in(params.last(8));
    const qreal height = in.i16();
    const qreal width = in.i16();
    const QPointF destination = readPoint(in);
    WmfFill fill{QRectF(destination, QSizeF(width, height)).normalized(), brush,
                 QPainter::CompositionMode_SourceOver};
    switch (rop >> 16 & 0xFF) {
    case 0xF0: // PATCOPY
        return fill;
    case 0x5A: // PATINVERT
        fill.mode = QPainter::RasterOp_SourceXorDestination;
        return fill;
    case 0x00: // BLACKNESS
        fill.brush = solid(qRgb(0, 0, 0));
        return fill;
    case 0xFF: // WHITENESS
        fill.brush = solid(qRgb(255, 255, 255));
        return fill;
    case 0x55: // DSTINVERT
        fill.brush = solid(qRgb(255, 255, 255));
        fill.mode = QPainter::RasterOp_SourceXorDestination;
        return fill;
    default:
        return std::monostate{};
    }
}

} // namespace

QImage decodeEmbeddedDib(QByteArrayView dib, WmfBudget& budget) {
    const DibHeader header = parseDibHeader(dib);
    budget.takePixels(static_cast<qint64>(header.width) * header.height);
    return decodeDib(dib);
}

Blit readBlit(quint16 function, QByteArrayView params, const WmfBrush& brush, WmfBudget& budget) {
    ByteReader in(params);
    const quint32 rop = in.u32();
    // The forms without a bitmap hold exactly as many parameter words as the high byte
    // of the function says.
    if (function == wmf::PatBlt || params.size() == (function >> 8) * 2) {
        return blitWithoutSource(rop, params, brush);
    }
    bool fromBottom = false;
    if (function == wmf::StretchDib) {
        if (in.u16() == wmf::dibPaletteColours) {
            return std::monostate{};
        }
        // StretchDIBits measures the source from a bottom-up bitmap's lower left corner.
        fromBottom = true;
    }
    QRectF source;
    QRectF target;
    if (function == wmf::DibBitBlt) {
        const QPointF sourceOrigin = readPoint(in);
        const qreal height = in.i16();
        const qreal width = in.i16();
        source = QRectF(sourceOrigin, QSizeF(width, height));
        target = QRectF(readPoint(in), QSizeF(width, height));
    } else {
        const qreal sourceHeight = in.i16();
        const qreal sourceWidth = in.i16();
        source = QRectF(readPoint(in), QSizeF(sourceWidth, sourceHeight));
        const qreal height = in.i16();
        const qreal width = in.i16();
        target = QRectF(readPoint(in), QSizeF(width, height));
    }
    if ((rop >> 16 & 0xFF) == 0xAA || source.width() <= 0 || source.height() <= 0) {
        return std::monostate{};
    }
    const QByteArrayView dib = params.sliced(in.position());
    const QImage image = decodeEmbeddedDib(dib, budget);
    if (fromBottom && !parseDibHeader(dib).topDown) {
        source.moveTop(image.height() - source.bottom());
    }
    // Only the part of the source inside the bitmap is copied; the target shrinks in the
    // same proportion.
    const QRectF inside = source.intersected(QRectF(image.rect()));
    if (inside.isEmpty()) {
        return std::monostate{};
    }
    const qreal scaleX = target.width() / source.width();
    const qreal scaleY = target.height() / source.height();
    const QRectF clippedTarget(target.left() + (inside.left() - source.left()) * scaleX,
                               target.top() + (inside.top() - source.top()) * scaleY,
                               inside.width() * scaleX, inside.height() * scaleY);
    const QRect part = inside.toAlignedRect();
    return WmfImage{clippedTarget, part == image.rect() ? image : image.copy(part),
                    sourceMode(rop)};
}
