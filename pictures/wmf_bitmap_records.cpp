/*
 * Turns a blit record's parameters into a command to be replayed later. readBlit takes the raster
 * operation first and then picks one of two paths: operations that need no source end in fillOf,
 * the others cut the source to the bitmap and end in an image command. On the second path palette
 * indices are replaced by colours before decoding, and the pixels are charged to the budget that
 * the caller passes in.
 */
#include "pictures/wmf_bitmap_records.h"

#include "pictures/byte_reader.h"
#include "pictures/dib_decoder.h"
#include "pictures/dib_header.h"
#include "pictures/picture_load_error.h"
#include "pictures/wmf_figure_records.h"
#include "pictures/wmf_palette.h"
#include "pictures/wmf_raster_ops.h"
#include "pictures/wmf_records.h"

namespace {

using Blit = std::variant<std::monostate, WmfImage, WmfFill>;

// Negative extents are legal in a record, and normalized turns them round: a width of -20 from x =
// 50 covers 30 to 50. An operation without passes leaves the target alone, so no command is made.
Blit fillOf(const QRectF& rect, quint32 rop, const WmfBrush& brush) {
    std::vector<WmfRasterPass> passes = ternaryPasses(rop);
    if (passes.empty()) {
        return std::monostate{};
    }
    return WmfFill{rect.normalized(), brush, std::move(passes)};
}

// Reading from the end serves both PatBlt and the longer forms, whose unused source fields stand
// between the operation and the destination. The minimum of 12 bytes is the 4 of the operation
// plus these 8.
Blit blitWithoutSource(quint32 rop, QByteArrayView params, const WmfBrush& brush) {
    // The destination is always the last four words: height, width, y, x.
    if (params.size() < 12) {
        throw PictureLoadError("Metafile blit record too short");
    }
    ByteReader in(params.last(8));
    const qreal height = in.i16();
    const qreal width = in.i16();
    const QPointF destination = readPoint(in);
    return fillOf(QRectF(destination, QSizeF(width, height)), rop, brush);
}

} // namespace

QByteArray dibWithPaletteColours(QByteArrayView dib, const WmfPalette* palette) {
    const DibHeader header = parseDibHeader(dib);
    if (header.core || header.bits > 8) {
        throw PictureLoadError("Metafile bitmap with palette indices it cannot have");
    }
    // A 4-bit bitmap has at most 16 entries; a count of 0 or one above 16 is read as 16.
    const qint64 full = qint64{1} << header.bits;
    const qint64 entries =
        header.colorsUsed == 0 || header.colorsUsed > full ? full : header.colorsUsed;
    const qsizetype tableStart = static_cast<qsizetype>(header.headerSize);
    ByteReader in(dib);
    in.seek(tableStart);
    QByteArray out(dib.first(tableStart).toByteArray());
    for (qint64 i = 0; i < entries; ++i) {
        // The high byte 1 marks the low word as a palette index rather than a colour, as GDI's
        // PALETTEINDEX does.
        const QRgb colour = resolveColour(0x01000000u | in.u16(), palette);
        out.append(static_cast<char>(qBlue(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qRed(colour)));
        out.append('\0');
    }
    // The reader now stands behind the last 2-byte index, so the pixels follow the widened table
    // directly: 16 entries grow from 32 bytes to 64.
    out.append(dib.sliced(in.position()));
    return out;
}

QImage decodeEmbeddedDib(QByteArrayView dib, WmfBudget& budget) {
    const DibHeader header = parseDibHeader(dib);
    budget.takePixels(static_cast<qint64>(header.width) * header.height);
    return decodeDib(dib);
}

Blit readBlit(quint16 function, QByteArrayView params, const WmfBrush& brush,
              const WmfPalette* palette, WmfBudget& budget) {
    ByteReader in(params);
    const quint32 rop = in.u32();
    // The forms without a bitmap hold exactly as many parameter words as the high byte
    // of the function says.
    if (function == wmf::PatBlt || params.size() == (function >> 8) * 2) {
        return blitWithoutSource(rop, params, brush);
    }
    bool fromBottom = false;
    bool paletteColours = false;
    if (function == wmf::StretchDib) {
        // Only StretchDIB has this word, and it must be consumed here for the coordinates after it
        // to line up.
        paletteColours = in.u16() == wmf::dibPaletteColours;
        // StretchDIBits measures the source from a bottom-up bitmap's lower left corner.
        fromBottom = true;
    }
    QRectF source;
    QRectF target;
    // DIBBitBlt does not scale, so its one height and width serve both rectangles; the other
    // records carry a separate size for each.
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
    // Decided before the bitmap is touched, so it is neither decoded nor charged to the budget,
    // and damage in it does not matter.
    if (!ropUsesSource(rop)) {
        // The bitmap is there but the operation paints the brush alone.
        return fillOf(target, rop, brush);
    }
    std::vector<WmfRasterPass> passes = ternaryPasses(rop);
    // The source must have positive extents because the scales below divide by them. A negative
    // target extent is kept and carries its sign into the command.
    if (passes.empty() || source.width() <= 0 || source.height() <= 0) {
        return std::monostate{};
    }
    // dib is only a view, so the rebuilt bytes need an owner that lives until decoding is done.
    QByteArray withColours;
    QByteArrayView dib = params.sliced(in.position());
    if (paletteColours) {
        withColours = dibWithPaletteColours(dib, palette);
        dib = withColours;
    }
    const QImage image = decodeEmbeddedDib(dib, budget);
    // The decoded image counts rows from the top. In an image 100 high, a source at y = 10 with
    // height 30 ends at 40 from the bottom, so its top moves to 60.
    if (fromBottom && !parseDibHeader(dib).topDown) {
        source.moveTop(image.height() - source.bottom());
    }
    // Only the part of the source inside the bitmap is copied; the target shrinks in the
    // same proportion.
    const QRectF inside = source.intersected(QRectF(image.rect()));
    if (inside.isEmpty()) {
        return std::monostate{};
    }
    // A source from x = -10, 40 wide, drawn 80 wide at x = 100 has a scale of 2. The 30 columns
    // inside the bitmap then land at 120 with a width of 60.
    const qreal scaleX = target.width() / source.width();
    const qreal scaleY = target.height() / source.height();
    const QRectF clippedTarget(target.left() + (inside.left() - source.left()) * scaleX,
                               target.top() + (inside.top() - source.top()) * scaleY,
                               inside.width() * scaleX, inside.height() * scaleY);
    const QRect part = inside.toAlignedRect();
    // When the whole bitmap is used, the image is shared instead of copying its pixels.
    return WmfImage{clippedTarget, part == image.rect() ? image : image.copy(part), brush,
                    std::move(passes)};
}
