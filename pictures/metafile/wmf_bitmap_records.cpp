/*
 * Turns one blit record into at most one drawing command. readBlit reads the fields in their
 * stored order through one ByteReader, whose position after the last field is where the bitmap
 * starts, so a field read too many or too few shifts the bitmap as well. Records that paint the
 * brush alone end in fillOf; the others decode their bitmap and meet in copiedPart, which trims
 * source and target together. An empty source is turned away before decoding and takes nothing
 * from the budget, while a source wholly outside the bitmap is noticed only afterwards.
 */
#include "pictures/metafile/wmf_bitmap_records.h"

#include "pictures/bitmaps/dib_decoder.h"
#include "pictures/bitmaps/dib_header.h"
#include "pictures/metafile/wmf_figure_records.h"
#include "pictures/metafile/wmf_palette.h"
#include "pictures/metafile/wmf_raster_ops.h"
#include "pictures/metafile/wmf_records.h"
#include "pictures/reading/byte_reader.h"
#include "pictures/reading/picture_load_error.h"

namespace {

using Blit = std::variant<std::monostate, WmfImage, WmfFill>;

// Declared ahead because readBlit calls both before their definitions at the end.
Blit copiedPart(const QImage& image, QRectF source, QRectF target, const WmfBrush& brush,
                std::vector<WmfRasterPass> passes);
Blit setDiBits(ByteReader& in, QByteArrayView params, const WmfPalette* palette, WmfBudget& budget);

// An empty pass list means there is nothing to paint. Negative extents are turned round for a
// fill: x 50 with width -20 becomes x 30 with width 20.
Blit fillOf(const QRectF& rect, quint32 rop, const WmfBrush& brush) {
    std::vector<WmfRasterPass> passes = ternaryPasses(rop);
    if (passes.empty()) {
        return std::monostate{};
    }
    return WmfFill{rect.normalized(), brush, std::move(passes)};
}

Blit blitWithoutSource(quint32 rop, QByteArrayView params, const WmfBrush& brush) {
    // The destination is always the last four words: height, width, y, x.
    if (params.size() < 12) {
        throw PictureLoadError("Metafile blit record too short");
    }
    // Reading from the end serves all the bitmapless forms, whatever fields lie between the raster
    // operation and the destination. The 12 bytes required are the operation's four and these
    // eight, so the two cannot overlap.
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
    // A count of zero, or one above what the depth can address, means the full table: 8 bits with
    // a count of 0 give 256 entries, so 512 bytes of indices become 1024 bytes of colours. The
    // header is copied unchanged, and the pixels follow the longer table directly.
    const qint64 full = qint64{1} << header.bits;
    const qint64 entries =
        header.colorsUsed == 0 || header.colorsUsed > full ? full : header.colorsUsed;
    const qsizetype tableStart = static_cast<qsizetype>(header.headerSize);
    ByteReader in(dib);
    in.seek(tableStart);
    QByteArray out(dib.first(tableStart).toByteArray());
    for (qint64 i = 0; i < entries; ++i) {
        const QRgb colour = resolveColour(0x01000000u | in.u16(), palette);
        out.append(static_cast<char>(qBlue(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qRed(colour)));
        out.append('\0');
    }
    out.append(dib.sliced(in.position()));
    return out;
}

QImage decodeDeviceBitmap(QByteArrayView bitmap, QRgb foreground, QRgb background,
                          WmfBudget& budget) {
    ByteReader in(bitmap);
    in.u16(); // type
    const int width = in.i16();
    const int height = in.i16();
    const int rowBytes = in.i16();
    const int planes = in.u8();
    const int bits = in.u8();
    if (width <= 0 || height <= 0 || planes != 1 || (bits != 1 && bits != 24 && bits != 32)) {
        throw PictureLoadError("Metafile bitmap of an unsupported form");
    }
    // The stored row length may include padding but must hold the pixels: 10 pixels of 1 bit need
    // (10 + 7) / 8 = 2 bytes. This also refuses zero and negative lengths, which would break the
    // row arithmetic below.
    if (rowBytes < (width * bits + 7) / 8) {
        throw PictureLoadError("Metafile bitmap rows too short");
    }
    budget.takePixels(static_cast<qint64>(width) * height);
    // With every row known to lie inside the data, the loops below read without further checks.
    // Done before the image is allocated.
    if (static_cast<qint64>(rowBytes) * height > in.remaining()) {
        throw PictureLoadError("Metafile bitmap ends early");
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        throw PictureLoadError("Not enough memory for the picture");
    }
    const auto* data = reinterpret_cast<const uchar*>(bitmap.data()) + in.position();
    for (int y = 0; y < height; ++y) {
        const uchar* row = data + static_cast<qsizetype>(y) * rowBytes;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (bits == 1) {
                // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 7 -
                // 2 = 5.
                out[x] = (row[x / 8] >> (7 - x % 8) & 1) != 0 ? background : foreground;
            } else {
                // Steps 3 or 4 bytes a pixel; the fourth byte of a 32-bit pixel is ignored.
                const uchar* pixel = row + x * (bits / 8);
                out[x] = qRgb(pixel[2], pixel[1], pixel[0]);
            }
        }
    }
    return image;
}

// The budget's WmfLimitError is itself a PictureLoadError, so a caller that skips damaged records
// has to tell the two apart, or a file over its limit would go on being read.
QImage decodeEmbeddedDib(QByteArrayView dib, WmfBudget& budget) {
    const DibHeader header = parseDibHeader(dib);
    budget.takePixels(static_cast<qint64>(header.width) * header.height);
    return decodeDib(dib);
}

Blit readBlit(quint16 function, QByteArrayView params, const WmfBrush& brush,
              const WmfPalette* palette, WmfMonochrome monochrome, WmfBudget& budget) {
    ByteReader in(params);
    // This record does not begin with a raster operation, so it has to branch off before one is
    // read.
    if (function == wmf::SetDiBitsToDevice) {
        return setDiBits(in, params, palette, budget);
    }
    const quint32 rop = in.u32();
    const bool deviceBitmap = function == wmf::BitBlt || function == wmf::StretchBlt;
    // The forms without a bitmap hold exactly as many parameter words as the high byte
    // of the function says.
    if (function == wmf::PatBlt || (!deviceBitmap && params.size() == (function >> 8) * 2)) {
        // A high byte of 9, for example, means 9 words, so a record of exactly 18 parameter bytes
        // has no room for a bitmap.
        return blitWithoutSource(rop, params, brush);
    }
    bool fromBottom = false;
    bool paletteColours = false;
    if (function == wmf::StretchDib) {
        paletteColours = in.u16() == wmf::dibPaletteColours;
        // StretchDIBits measures the source from a bottom-up bitmap's lower left corner.
        fromBottom = true;
    }
    QRectF source;
    QRectF target;
    if (function == wmf::DibBitBlt || function == wmf::BitBlt) {
        // These two records store one size for both rectangles, so the copy is one to one; the
        // stretching forms below store a size for each.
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
    // Decided before the bitmap is touched, so a damaged or huge bitmap cannot stop a record that
    // never needs it.
    if (!ropUsesSource(rop)) {
        // The bitmap is there but the operation paints the brush alone.
        return fillOf(target, rop, brush);
    }
    std::vector<WmfRasterPass> passes = ternaryPasses(rop);
    if (passes.empty() || source.width() <= 0 || source.height() <= 0) {
        return std::monostate{};
    }
    QImage image;
    if (deviceBitmap) {
        image = decodeDeviceBitmap(params.sliced(in.position()), monochrome.foreground,
                                   monochrome.background, budget);
    } else {
        // Owns the bytes that dib views after the table is replaced, so it must live until the
        // last use of dib below.
        QByteArray withColours;
        QByteArrayView dib = params.sliced(in.position());
        if (paletteColours) {
            withColours = dibWithPaletteColours(dib, palette);
            dib = withColours;
        }
        image = decodeEmbeddedDib(dib, budget);
        if (fromBottom && !parseDibHeader(dib).topDown) {
            // Turns a distance from the bottom into one from the top: in a bitmap 100 rows high, a
            // source at y 10 with height 20 ends at 30 and moves to row 70.
            source.moveTop(image.height() - source.bottom());
        }
    }
    return copiedPart(image, source, target, brush, std::move(passes));
}

namespace {

Blit copiedPart(const QImage& image, QRectF source, QRectF target, const WmfBrush& brush,
                std::vector<WmfRasterPass> passes) {
    // Only the part of the source inside the bitmap is copied; the target shrinks in the
    // same proportion.
    const QRectF inside = source.intersected(QRectF(image.rect()));
    if (inside.isEmpty()) {
        return std::monostate{};
    }
    // Both callers have refused a source without a positive width and height, so the divisions are
    // sound. A source 200 wide over a bitmap 100 wide, drawn 400 wide, has scale 2 and fills the
    // first 200 of the target. A negative target extent gives a negative scale and stays negative
    // in the result, unlike in fillOf.
    const qreal scaleX = target.width() / source.width();
    const qreal scaleY = target.height() / source.height();
    const QRectF clippedTarget(target.left() + (inside.left() - source.left()) * scaleX,
                               target.top() + (inside.top() - source.top()) * scaleY,
                               inside.width() * scaleX, inside.height() * scaleY);
    const QRect part = inside.toAlignedRect();
    return WmfImage{clippedTarget, part == image.rect() ? image : image.copy(part), brush,
                    std::move(passes)};
}

Blit setDiBits(ByteReader& in, QByteArrayView params, const WmfPalette* palette,
               WmfBudget& budget) {
    // Colour use, scan count, first scan, then the source's y and x, the size, and the
    // destination's y and x; the bitmap is copied one to one.
    const bool paletteColours = in.u16() == wmf::dibPaletteColours;
    in.skip(4); // scan count and first scan: the bitmap holds the scans it draws
    const QPointF sourceOrigin = readPoint(in);
    const qreal height = in.i16();
    const qreal width = in.i16();
    const QPointF destination = readPoint(in);
    QRectF source(sourceOrigin, QSizeF(width, height));
    // Checked before decoding, and needed because copiedPart divides by these extents.
    if (source.width() <= 0 || source.height() <= 0) {
        return std::monostate{};
    }
    QByteArray withColours;
    QByteArrayView dib = params.sliced(in.position());
    if (paletteColours) {
        withColours = dibWithPaletteColours(dib, palette);
        dib = withColours;
    }
    const QImage image = decodeEmbeddedDib(dib, budget);
    // As with StretchDIBits, the source is measured from a bottom-up bitmap's lower left.
    if (!parseDibHeader(dib).topDown) {
        source.moveTop(image.height() - source.bottom());
    }
    // Source and target have the same size, so copiedPart works at scale 1 and only trims. This
    // record uses no brush, hence the default one.
    return copiedPart(image, source, QRectF(destination, QSizeF(width, height)), WmfBrush{},
                      ternaryPasses(0x00CC0020));
}

} // namespace
