/*
 * Turns the start of a bitmap into a checked DibHeader that the decoder can size its reads from.
 * The stored header size picks the layout: the short core form or the longer info form, each read
 * field by field in stored order. Depth, size and the pairing of compression with depth are tested
 * only after either reader has run, so both layouts pass the same checks.
 */
#include "pictures/bitmaps/dib_header.h"

#include "pictures/reading/byte_reader.h"
#include "pictures/reading/picture_load_error.h"

#include <limits>

namespace {

constexpr quint32 coreHeaderSize = 12;
constexpr quint32 infoHeaderSize = 40;
// The OS/2 2.x header, whose compression 3 means Huffman coding instead of bit fields.
constexpr quint32 os2HeaderSize = 64;
constexpr quint32 maxHeaderSize = 124;

bool validDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Compression, colorsUsed and topDown have no field in this layout and keep their defaults:
// uncompressed, zero and bottom-up.
void readCore(ByteReader& in, DibHeader& header) {
    header.core = true;
    header.width = in.u16();
    header.height = in.u16();
    in.u16(); // planes
    header.bits = in.u16();
}

void readInfo(ByteReader& in, DibHeader& header) {
    header.width = in.i32();
    const qint32 height = in.i32();
    // The smallest 32-bit value has no positive counterpart, so negating it below would overflow.
    // Any other negative height works: -5 becomes topDown with height 5.
    if (height == std::numeric_limits<qint32>::min()) {
        throw PictureLoadError("Bitmap height out of range");
    }
    header.topDown = height < 0;
    header.height = height < 0 ? -height : height;
    in.u16(); // planes
    header.bits = in.u16();
    const quint32 compression = in.u32();
    // The range test has to precede the cast below, so that the enum holds only its four named
    // values.
    if (compression > static_cast<quint32>(DibCompression::Bitfields) ||
        (header.headerSize == os2HeaderSize &&
         compression == static_cast<quint32>(DibCompression::Bitfields))) {
        throw PictureLoadError("Unsupported bitmap compression");
    }
    header.compression = static_cast<DibCompression>(compression);
    in.skip(12); // image size and resolution
    header.colorsUsed = in.u32();
    in.u32(); // important colours
    if (header.compression == DibCompression::Bitfields) {
        // Three 4-byte masks after the 40 bytes read so far end at 52, and a fourth for alpha ends
        // at 56. A 52-byte header therefore leaves the alpha mask zero.
        if (header.headerSize >= 52) {
            for (int i = 0; i < 3; ++i) {
                header.masks[static_cast<std::size_t>(i)] = in.u32();
            }
            if (header.headerSize >= 56) {
                header.masks[3] = in.u32();
            }
        } else {
            header.masksAfterHeader = true;
            // A copy of the reader fetches these masks, seeking to the stated header size because
            // a header of 41 to 51 bytes has extra bytes before them.
            ByteReader masks(in);
            masks.seek(static_cast<qsizetype>(header.headerSize));
            for (int i = 0; i < 3; ++i) {
                header.masks[static_cast<std::size_t>(i)] = masks.u32();
            }
        }
    }
}

// The decoders rely on this pairing: expandRle treats any depth other than 8 as 4-bit data, and
// decodeDirect ignores the masks for 24-bit pixels.
void checkCompression(const DibHeader& header) {
    switch (header.compression) {
    case DibCompression::Rgb:
        return;
    case DibCompression::Rle8:
        if (header.bits == 8) {
            return;
        }
        break;
    case DibCompression::Rle4:
        if (header.bits == 4) {
            return;
        }
        break;
    case DibCompression::Bitfields:
        if (header.bits == 16 || header.bits == 32) {
            return;
        }
        break;
    }
    throw PictureLoadError("Bitmap compression does not fit its depth");
}

} // namespace

DibHeader parseDibHeader(QByteArrayView dib) {
    ByteReader in(dib);
    DibHeader header;
    header.headerSize = in.u32();
    if (header.headerSize == coreHeaderSize) {
        readCore(in, header);
    } else if (header.headerSize >= infoHeaderSize && header.headerSize <= maxHeaderSize) {
        if (static_cast<qsizetype>(header.headerSize) > dib.size()) {
            throw PictureLoadError("Bitmap header ends early");
        }
        readInfo(in, header);
    } else {
        throw PictureLoadError("Unknown bitmap header");
    }
    if (!validDepth(header.bits)) {
        throw PictureLoadError("Unsupported bitmap depth");
    }
    if (header.width <= 0 || header.height <= 0) {
        throw PictureLoadError("Bitmap size out of range");
    }
    checkCompression(header);
    return header;
}
