#include "tests/support/bmp_writer.h"

#include <QList>

#include <algorithm>
#include <bit>
#include <stdexcept>

void appendU8(QByteArray& out, unsigned value) {
    out.append(static_cast<char>(value & 0xFF));
}

void appendU16(QByteArray& out, unsigned value) {
    appendU8(out, value);
    appendU8(out, value >> 8);
}

void appendU32(QByteArray& out, quint32 value) {
    appendU16(out, value & 0xFFFF);
    appendU16(out, value >> 16);
}

void appendI16(QByteArray& out, int value) {
    appendU16(out, static_cast<unsigned>(value));
}

void appendI32(QByteArray& out, qint32 value) {
    appendU32(out, static_cast<quint32>(value));
}

namespace {

unsigned scaleToMask(int component, quint32 mask) {
    const int shift = std::countr_zero(mask);
    const quint32 maximum = mask >> shift;
    return static_cast<unsigned>((static_cast<quint32>(component) * maximum + 127) / 255) << shift;
}

// Palette indices of every pixel, and the palette in order of first appearance.
struct Indexed {
    QList<QRgb> palette;
    QList<QList<int>> rows;
};

Indexed indexPicture(const QImage& picture, int paletteSize, int firstIndex) {
    Indexed result;
    result.palette.fill(qRgb(0x80, 0x80, 0x80), firstIndex);
    for (int y = 0; y < picture.height(); ++y) {
        QList<int> row;
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb colour = picture.pixel(x, y) | 0xFF000000u;
            qsizetype index = result.palette.indexOf(colour);
            if (index < 0) {
                index = result.palette.size();
                result.palette.append(colour);
            }
            row.append(static_cast<int>(index));
        }
        result.rows.append(row);
    }
    if (result.palette.size() > paletteSize) {
        throw std::logic_error("picture has more colours than the palette holds");
    }
    while (result.palette.size() < paletteSize) {
        result.palette.append(qRgb(0x80, 0x80, 0x80));
    }
    return result;
}

void appendRle8Row(QByteArray& out, const QList<int>& row) {
    const qsizetype width = row.size();
    qsizetype i = 0;
    while (i < width) {
        qsizetype run = 1;
        while (i + run < width && run < 255 && row[i + run] == row[i]) {
            ++run;
        }
        if (run >= 2) {
            appendU8(out, static_cast<unsigned>(run));
            appendU8(out, static_cast<unsigned>(row[i]));
            i += run;
            continue;
        }
        qsizetype end = i;
        while (end < width && end - i < 255 && (end + 1 >= width || row[end] != row[end + 1])) {
            ++end;
        }
        const qsizetype count = end - i;
        if (count >= 3) {
            appendU8(out, 0);
            appendU8(out, static_cast<unsigned>(count));
            for (qsizetype k = i; k < end; ++k) {
                appendU8(out, static_cast<unsigned>(row[k]));
            }
            if (count % 2 != 0) {
                appendU8(out, 0);
            }
            i = end;
        } else {
            appendU8(out, 1);
            appendU8(out, static_cast<unsigned>(row[i]));
            ++i;
        }
    }
}

void appendRle4Row(QByteArray& out, const QList<int>& row) {
    const qsizetype width = row.size();
    qsizetype i = 0;
    while (i < width) {
        qsizetype run = 1;
        while (i + run < width && run < 255 && row[i + run] == row[i]) {
            ++run;
        }
        if (run >= 2) {
            appendU8(out, static_cast<unsigned>(run));
            appendU8(out, static_cast<unsigned>(row[i] << 4 | row[i]));
            i += run;
            continue;
        }
        qsizetype end = i;
        while (end < width && end - i < 255 && (end + 1 >= width || row[end] != row[end + 1])) {
            ++end;
        }
        const qsizetype count = end - i;
        if (count >= 3) {
            appendU8(out, 0);
            appendU8(out, static_cast<unsigned>(count));
            const qsizetype bytes = (count + 1) / 2;
            for (qsizetype b = 0; b < bytes; ++b) {
                const int high = row[i + 2 * b];
                const int low = i + 2 * b + 1 < end ? row[i + 2 * b + 1] : 0;
                appendU8(out, static_cast<unsigned>(high << 4 | low));
            }
            if (bytes % 2 != 0) {
                appendU8(out, 0);
            }
            i = end;
        } else {
            appendU8(out, 1);
            appendU8(out, static_cast<unsigned>(row[i] << 4));
            ++i;
        }
    }
}

void appendPackedRow(QByteArray& out, const QList<int>& row, int bits) {
    const qsizetype start = out.size();
    unsigned accumulator = 0;
    int filled = 0;
    for (int index : row) {
        accumulator = accumulator << bits | static_cast<unsigned>(index);
        filled += bits;
        if (filled == 8) {
            appendU8(out, accumulator);
            accumulator = 0;
            filled = 0;
        }
    }
    if (filled > 0) {
        appendU8(out, accumulator << (8 - filled));
    }
    while ((out.size() - start) % 4 != 0) {
        appendU8(out, 0);
    }
}

void appendDirectRow(QByteArray& out, const QImage& picture, int y, const BmpLayout& layout,
                     bool keepAlpha) {
    const qsizetype start = out.size();
    const bool fields = layout.compression == BmpCompression::Bitfields;
    for (int x = 0; x < picture.width(); ++x) {
        const QRgb pixel = picture.pixel(x, y);
        if (layout.bits == 24) {
            appendU8(out, static_cast<unsigned>(qBlue(pixel)));
            appendU8(out, static_cast<unsigned>(qGreen(pixel)));
            appendU8(out, static_cast<unsigned>(qRed(pixel)));
        } else if (layout.bits == 16) {
            const quint32 red = fields ? layout.redMask : 0x7C00;
            const quint32 green = fields ? layout.greenMask : 0x03E0;
            const quint32 blue = fields ? layout.blueMask : 0x001F;
            appendU16(out, scaleToMask(qRed(pixel), red) | scaleToMask(qGreen(pixel), green) |
                               scaleToMask(qBlue(pixel), blue));
        } else if (fields) {
            appendU32(out, scaleToMask(qRed(pixel), layout.redMask) |
                               scaleToMask(qGreen(pixel), layout.greenMask) |
                               scaleToMask(qBlue(pixel), layout.blueMask));
        } else {
            appendU8(out, static_cast<unsigned>(qBlue(pixel)));
            appendU8(out, static_cast<unsigned>(qGreen(pixel)));
            appendU8(out, static_cast<unsigned>(qRed(pixel)));
            appendU8(out, keepAlpha ? static_cast<unsigned>(qAlpha(pixel)) : 0u);
        }
    }
    while ((out.size() - start) % 4 != 0) {
        appendU8(out, 0);
    }
}

void appendMaskRow(QByteArray& out, const QImage& picture, int y) {
    QList<int> bits;
    for (int x = 0; x < picture.width(); ++x) {
        bits.append(qAlpha(picture.pixel(x, y)) < 128 ? 1 : 0);
    }
    appendPackedRow(out, bits, 1);
}

int storedRow(int row, int height, bool topDown) {
    return topDown ? row : height - 1 - row;
}

} // namespace

QByteArray writeDib(const QImage& source, const BmpLayout& layout, bool iconMask) {
    const QImage picture = source.convertToFormat(QImage::Format_ARGB32);
    const int width = picture.width();
    const int height = picture.height();
    const bool indexed = layout.bits <= 8;
    const int paletteSize =
        indexed
            ? (layout.colorsUsed > 0 && !layout.coreHeader ? layout.colorsUsed : 1 << layout.bits)
            : 0;
    const Indexed pixels =
        indexed ? indexPicture(picture, paletteSize, layout.firstIndex) : Indexed{};

    QByteArray bits;
    const auto compression = layout.compression;
    if (compression == BmpCompression::Rle8 || compression == BmpCompression::Rle4) {
        for (int row = 0; row < height; ++row) {
            const auto& line = pixels.rows[storedRow(row, height, false)];
            if (compression == BmpCompression::Rle8) {
                appendRle8Row(bits, line);
            } else {
                appendRle4Row(bits, line);
            }
            appendU8(bits, 0);
            appendU8(bits, row + 1 == height ? 1 : 0);
        }
    } else {
        for (int row = 0; row < height; ++row) {
            const int y = storedRow(row, height, layout.topDown);
            if (indexed) {
                appendPackedRow(bits, pixels.rows[y], layout.bits);
            } else {
                appendDirectRow(bits, picture, y, layout, iconMask);
            }
        }
    }
    if (iconMask) {
        for (int row = 0; row < height; ++row) {
            appendMaskRow(bits, picture, storedRow(row, height, false));
        }
    }

    QByteArray out;
    const int storedHeight = (iconMask ? 2 : 1) * height * (layout.topDown ? -1 : 1);
    if (layout.coreHeader) {
        appendU32(out, 12);
        appendU16(out, static_cast<unsigned>(width));
        appendU16(out, static_cast<unsigned>(storedHeight));
        appendU16(out, 1);
        appendU16(out, static_cast<unsigned>(layout.bits));
    } else {
        appendU32(out, 40);
        appendI32(out, width);
        appendI32(out, storedHeight);
        appendU16(out, 1);
        appendU16(out, static_cast<unsigned>(layout.bits));
        appendU32(out, static_cast<quint32>(compression));
        appendU32(out, static_cast<quint32>(bits.size()));
        appendI32(out, 3780);
        appendI32(out, 3780);
        appendU32(out, static_cast<quint32>(indexed ? layout.colorsUsed : 0));
        appendU32(out, 0);
        if (compression == BmpCompression::Bitfields) {
            appendU32(out, layout.redMask);
            appendU32(out, layout.greenMask);
            appendU32(out, layout.blueMask);
        }
    }
    for (QRgb colour : pixels.palette) {
        appendU8(out, static_cast<unsigned>(qBlue(colour)));
        appendU8(out, static_cast<unsigned>(qGreen(colour)));
        appendU8(out, static_cast<unsigned>(qRed(colour)));
        if (!layout.coreHeader) {
            appendU8(out, 0);
        }
    }
    return out + bits;
}

QByteArray writeBmp(const QImage& picture, const BmpLayout& layout) {
    const QByteArray dib = writeDib(picture, layout);
    const int headerSize = layout.coreHeader ? 12 : 40;
    const int masks = layout.compression == BmpCompression::Bitfields ? 12 : 0;
    const int paletteEntries =
        layout.bits <= 8
            ? (layout.colorsUsed > 0 && !layout.coreHeader ? layout.colorsUsed : 1 << layout.bits)
            : 0;
    const int paletteBytes = paletteEntries * (layout.coreHeader ? 3 : 4);
    const int tableEnd = headerSize + masks + paletteBytes;
    const int pixelOffset = tableEnd - layout.paletteOverlap;
    const QByteArray pixels = dib.mid(tableEnd);
    QByteArray body = dib.first(tableEnd);
    body.resize(std::max<qsizetype>(body.size(), pixelOffset + pixels.size()));
    body.replace(pixelOffset, pixels.size(), pixels);
    QByteArray out;
    out.append("BM");
    appendU32(out, static_cast<quint32>(14 + body.size()));
    appendU16(out, 0);
    appendU16(out, 0);
    appendU32(out, static_cast<quint32>(14 + pixelOffset - layout.offsetInsideTable));
    return out + body;
}
