#include "pictures/bitmaps/dib_decoder.h"

#include "pictures/bitmaps/dib_header.h"
#include "pictures/bitmaps/dib_rle.h"
#include "pictures/reading/picture_limits.h"
#include "pictures/reading/picture_load_error.h"

#include <QList>

#include <algorithm>
#include <bit>

namespace {

using Palette = QList<QRgb>;

// One colour channel of a bit-field pixel, widened to eight bits.
class Channel {
public:
    explicit Channel(quint32 bits) : mask(bits), shift(bits == 0 ? 0 : std::countr_zero(bits)) {
        maximum = mask >> shift;
        if ((maximum & (maximum + 1)) != 0) {
            throw PictureLoadError("Bitmap colour mask is not contiguous");
        }
    }
    int operator()(quint32 pixel) const {
        if (maximum == 0) {
            return 0;
        }
        const quint64 value = (pixel & mask) >> shift;
        return static_cast<int>((value * 255 + maximum / 2) / maximum);
    }
    bool present() const { return mask != 0; }

private:
    quint32 mask;
    int shift;
    quint64 maximum = 0;
};

qsizetype stride(int width, int bits) {
    return static_cast<qsizetype>((static_cast<qint64>(width) * bits + 31) / 32 * 4);
}

const uchar* storedRow(QByteArrayView pixels, int row, qsizetype rowStride) {
    return reinterpret_cast<const uchar*>(pixels.data()) + static_cast<qsizetype>(row) * rowStride;
}

int imageRow(const DibHeader& header, int height, int storedRowIndex) {
    return header.topDown ? storedRowIndex : height - 1 - storedRowIndex;
}

QRgb paletteColour(const Palette& palette, unsigned index) {
    return index < static_cast<unsigned>(palette.size()) ? palette[index] : qRgb(0, 0, 0);
}

unsigned packedIndex(const uchar* row, int x, int bits) {
    switch (bits) {
    case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1u;
    case 4:
        return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0xFu;
    default:
        return row[x];
    }
}

quint32 readLittle(const uchar* bytes, int count) {
    quint32 value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// With toDataEnd, a table that runs past the data keeps the entries that fit; otherwise it
// fails.
Palette readPalette(QByteArrayView dib, const DibHeader& header, qsizetype start, int entries,
                    bool toDataEnd) {
    const int entrySize = header.core ? 3 : 4;
    if (start + static_cast<qsizetype>(entries) * entrySize > dib.size()) {
        if (!toDataEnd) {
            throw PictureLoadError("Bitmap colour table ends early");
        }
        entries = static_cast<int>(std::max<qsizetype>(dib.size() - start, 0) / entrySize);
    }
    Palette palette;
    palette.reserve(entries);
    const auto* bytes = reinterpret_cast<const uchar*>(dib.data()) + start;
    for (int i = 0; i < entries; ++i, bytes += entrySize) {
        palette.append(qRgb(bytes[2], bytes[1], bytes[0]));
    }
    return palette;
}

// The uncompressed decoders fill image with region of the bitmap (its rows from the top),
// for a bitmap of the given size.
void decodeIndexed(QImage& image, const DibHeader& header, QByteArrayView pixels,
                   const Palette& palette, QSize size, const QRect& region) {
    const qsizetype rowStride = stride(size.width(), header.bits);
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const uchar* row = storedRow(pixels, imageRow(header, size.height(), y), rowStride);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y - region.top())) - region.left();
        for (int x = region.left(); x <= region.right(); ++x) {
            out[x] = paletteColour(palette, packedIndex(row, x, header.bits));
        }
    }
}

void decodeRle(QImage& image, const DibHeader& header, QByteArrayView pixels,
               const Palette& palette) {
    const int width = image.width();
    const int height = image.height();
    const std::vector<quint8> indices = expandRle(pixels, width, height, header.bits);
    for (int r = 0; r < height; ++r) {
        const quint8* row =
            indices.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(imageRow(header, height, r)));
        for (int x = 0; x < width; ++x) {
            out[x] = paletteColour(palette, row[x]);
        }
    }
}

// What the alpha channel of directly stored pixels held.
enum class StoredAlpha {
    None,    // no channel: every pixel was written opaque
    AllZero, // a channel that is zero everywhere, that is, an unused one
    Used,    // some pixel has a nonzero alpha value
};

// The channel masks of directly stored pixels.
std::array<quint32, 4> directMasks(const DibHeader& header, bool plainAlpha) {
    if (header.compression != DibCompression::Rgb) {
        return header.masks;
    }
    return header.bits == 16
               ? std::array<quint32, 4>{0x7C00, 0x03E0, 0x001F, 0}
               : std::array<quint32, 4>{0xFF0000, 0xFF00, 0xFF, plainAlpha ? 0xFF000000u : 0u};
}

StoredAlpha decodeDirect(QImage& image, const DibHeader& header, QByteArrayView pixels,
                         bool plainAlpha, QSize size, const QRect& region) {
    const std::array<quint32, 4> masks = directMasks(header, plainAlpha);
    const Channel red(masks[0]);
    const Channel green(masks[1]);
    const Channel blue(masks[2]);
    const Channel alpha(masks[3]);
    const int bytesPerPixel = header.bits / 8;
    const qsizetype rowStride = stride(size.width(), header.bits);
    bool anyAlpha = false;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        const uchar* row = storedRow(pixels, imageRow(header, size.height(), y), rowStride) +
                           static_cast<qsizetype>(region.left()) * bytesPerPixel;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y - region.top())) - region.left();
        for (int x = region.left(); x <= region.right(); ++x, row += bytesPerPixel) {
            if (header.bits == 24) {
                out[x] = qRgb(row[2], row[1], row[0]);
                continue;
            }
            const quint32 pixel = readLittle(row, bytesPerPixel);
            const int a = alpha.present() ? alpha(pixel) : 255;
            anyAlpha = anyAlpha || (alpha.present() && a != 0);
            out[x] = qRgba(red(pixel), green(pixel), blue(pixel), a);
        }
    }
    if (!alpha.present()) {
        return StoredAlpha::None;
    }
    return anyAlpha ? StoredAlpha::Used : StoredAlpha::AllZero;
}

void makeOpaque(QImage& image) {
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] |= 0xFF000000u;
        }
    }
}

void applyMask(QImage& image, QByteArrayView mask, const DibHeader& header) {
    const int width = image.width();
    const int height = image.height();
    const qsizetype rowStride = stride(width, 1);
    for (int r = 0; r < height; ++r) {
        const uchar* row = storedRow(mask, r, rowStride);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(imageRow(header, height, r)));
        for (int x = 0; x < width; ++x) {
            if (packedIndex(row, x, 1) != 0) {
                out[x] = 0;
            }
        }
    }
}

// Entries the colour table holds: biClrUsed, or the full 2^bits of an indexed bitmap when
// that is zero or too large. Direct-colour bitmaps may carry an optional table too.
qint64 colourTableEntries(const DibHeader& header) {
    if (header.bits > 8) {
        return header.core ? 0 : std::min<qint64>(header.colorsUsed, 256);
    }
    const qint64 full = qint64{1} << header.bits;
    return header.colorsUsed == 0 || header.colorsUsed > full ? full : header.colorsUsed;
}

} // namespace

CheckedDib checkDib(QByteArrayView dib, const DibOptions& options) {
    CheckedDib checked;
    checked.header = parseDibHeader(dib);
    const DibHeader& header = checked.header;
    checked.iconMask = options.iconMask;
    const bool rle = checked.rle =
        header.compression == DibCompression::Rle8 || header.compression == DibCompression::Rle4;
    if (options.iconMask && rle) {
        throw PictureLoadError("Compressed icon images are not supported");
    }
    const int width = header.width;
    const int height = options.iconMask ? header.height / 2 : header.height;
    picture_limits::checkImageSize(width, height);
    checked.pictureSize = QSize(width, height);

    const qsizetype paletteStart =
        static_cast<qsizetype>(header.headerSize) + (header.masksAfterHeader ? 12 : 0);
    const int entrySize = header.core ? 3 : 4;
    const qint64 entries = colourTableEntries(header);
    const qsizetype tableEnd = paletteStart + static_cast<qsizetype>(entries) * entrySize;
    qsizetype pixelStart = tableEnd;
    if (options.pixelOffset) {
        if (*options.pixelOffset < paletteStart || *options.pixelOffset > dib.size()) {
            throw PictureLoadError("Bitmap pixel offset out of range");
        }
        // An offset into a table whose length the header states is a writer's slip: the
        // pixels follow the whole table, as the common readers take them. A table of
        // implied length may be cut short by the pixels, which then start at the offset.
        const bool statedLength = !header.core && header.colorsUsed != 0;
        pixelStart = statedLength ? std::max(*options.pixelOffset, tableEnd) : *options.pixelOffset;
    }
    // Under the pixels the table is still read to its full length, as far as the data
    // goes, because writers that cut it short keep their indices within what they wrote,
    // and files whose table and pixels overlap use the entries behind the offset. Entries
    // past the data are black.
    if (header.bits <= 8) {
        checked.palette = readPalette(dib, header, paletteStart, static_cast<int>(entries),
                                      pixelStart < tableEnd);
    }
    if (pixelStart > dib.size()) {
        throw PictureLoadError("Bitmap pixels missing");
    }
    const QByteArrayView pixels = checked.pixels = dib.sliced(pixelStart);

    const qsizetype rowStride = stride(width, header.bits);
    const qsizetype colourBytes = checked.colourBytes = static_cast<qsizetype>(height) * rowStride;
    checked.maskBytes = static_cast<qsizetype>(height) * stride(width, 1);
    if (!rle) {
        // The last row's padding may be missing from a file cut short by its writer.
        const qsizetype lastRow = (static_cast<qsizetype>(width) * header.bits + 7) / 8;
        if (colourBytes - rowStride + lastRow > pixels.size()) {
            throw PictureLoadError("Bitmap pixels end early");
        }
    }

    const bool iconAlpha = checked.iconAlpha = options.iconMask && header.bits == 32;
    // Only an icon whose pixels carry alpha may do without its mask; the others are
    // refused before any work is done.
    checked.maskPresent = colourBytes + checked.maskBytes <= pixels.size();
    if (options.iconMask && !iconAlpha && !checked.maskPresent) {
        throw PictureLoadError("Icon mask missing");
    }
    if (!rle && header.bits > 8) {
        // Masks that cannot be decoded are refused here, not when the pixels are drawn.
        const std::array<quint32, 4> masks = directMasks(header, iconAlpha);
        for (const quint32 mask : masks) {
            static_cast<void>(Channel(mask));
        }
        checked.alphaStored = masks[3] != 0;
    }
    return checked;
}

bool CheckedDib::decodesInParts() const {
    return !rle && !iconMask && !alphaStored;
}

QImage CheckedDib::decodePart(const QRect& region) const {
    if (!decodesInParts()) {
        throw PictureLoadError("This bitmap decodes only whole");
    }
    const QRect part = region & QRect(QPoint(0, 0), pictureSize);
    if (part.isEmpty()) {
        return {};
    }
    QImage image(part.size(), QImage::Format_RGB32);
    if (image.isNull()) {
        throw PictureLoadError("Not enough memory for the picture");
    }
    if (header.bits <= 8) {
        decodeIndexed(image, header, pixels, palette, pictureSize, part);
    } else {
        decodeDirect(image, header, pixels, false, pictureSize, part);
    }
    return image;
}

QImage CheckedDib::decode() const {
    QImage image(pictureSize, QImage::Format_ARGB32);
    if (image.isNull()) {
        throw PictureLoadError("Not enough memory for the picture");
    }
    bool transparent = false;
    if (rle) {
        decodeRle(image, header, pixels, palette);
    } else if (header.bits <= 8) {
        decodeIndexed(image, header, pixels, palette, pictureSize, image.rect());
    } else {
        const StoredAlpha alpha =
            decodeDirect(image, header, pixels, iconAlpha, pictureSize, image.rect());
        transparent = alpha == StoredAlpha::Used;
        if (alpha == StoredAlpha::AllZero) {
            makeOpaque(image);
        }
    }
    // Only a deep icon may lack its mask (checkDib refuses the others); with an unused
    // alpha channel as well, it is opaque.
    if (iconMask && !transparent && maskPresent) {
        applyMask(image, pixels.sliced(colourBytes, maskBytes), header);
        transparent = true;
    }
    if (!transparent) {
        // Every pixel is opaque, so the same bytes serve as RGB32 without a copy.
        image.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return image;
}

QImage decodeDib(QByteArrayView dib, const DibOptions& options) {
    return checkDib(dib, options).decode();
}
