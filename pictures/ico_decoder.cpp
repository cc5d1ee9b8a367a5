/*
 * Picks one image out of an icon or cursor file and decodes it. readDirectory turns the directory
 * into entries that view the file's bytes, chooseEntry picks one of them, and decodeIco tells from
 * its leading bytes whether it is a PNG or a bitmap. Nothing is copied before decoding, so the
 * file's bytes must stay alive throughout.
 */
#include "pictures/ico_decoder.h"

#include "pictures/byte_reader.h"
#include "pictures/dib_decoder.h"
#include "pictures/dib_header.h"
#include "pictures/picture_limits.h"
#include "pictures/picture_load_error.h"

#include <QList>

namespace {

constexpr qsizetype directoryHeaderSize = 6;
constexpr qsizetype entrySize = 16;
constexpr int preferredSize = 32;
constexpr QByteArrayView pngSignature("\x89PNG\r\n\x1a\n", 8);

struct IconEntry {
    int width = 0;
    int height = 0;
    QByteArrayView data;
};

bool isPng(QByteArrayView data) {
    return data.startsWith(pngSignature);
}

QList<IconEntry> readDirectory(QByteArrayView file) {
    ByteReader in(file);
    const quint16 reserved = in.u16();
    const quint16 type = in.u16();
    const quint16 count = in.u16();
    // Type 1 is an icon; a cursor (2) has the same layout.
    if (reserved != 0 || (type != 1 && type != 2) || count == 0) {
        throw PictureLoadError("Not an icon file");
    }
    // The same sum is the lowest offset an image may have: with three entries, 6 + 3 * 16 = 54.
    if (directoryHeaderSize + count * entrySize > file.size()) {
        throw PictureLoadError("Icon directory ends early");
    }
    QList<IconEntry> entries;
    for (int i = 0; i < count; ++i) {
        IconEntry entry;
        entry.width = in.u8();
        entry.height = in.u8();
        in.skip(6); // colour count, reserved, planes and depth: the image's own header says
        const quint32 size = in.u32();
        const quint32 offset = in.u32();
        // Offset and size are added in 64 bits, since two large 32-bit values could wrap to a
        // small sum and pass.
        if (size == 0 || offset < directoryHeaderSize + count * entrySize ||
            static_cast<qint64>(offset) + size > file.size()) {
            continue;
        }
        // A byte of zero stands for 256.
        entry.width = entry.width == 0 ? 256 : entry.width;
        entry.height = entry.height == 0 ? 256 : entry.height;
        entry.data = file.sliced(offset, size);
        entries.append(entry);
    }
    if (entries.isEmpty()) {
        throw PictureLoadError("Icon has no usable image");
    }
    return entries;
}

int depthOf(const IconEntry& entry) {
    if (isPng(entry.data)) {
        return 32;
    }
    try {
        return parseDibHeader(entry.data).bits;
    } catch (const PictureLoadError&) {
        return 0;
    }
}

const IconEntry& chooseEntry(const QList<IconEntry>& entries) {
    const IconEntry* best = nullptr;
    // Starts below the 0 that depthOf gives an unreadable header, so even such a 32 x 32 entry
    // wins over the fallback to the first. Only a greater depth replaces the best: of depths 4, 32
    // and 32 the second entry is kept.
    int bestDepth = -1;
    for (const IconEntry& entry : entries) {
        if (entry.width != preferredSize || entry.height != preferredSize) {
            continue;
        }
        const int depth = depthOf(entry);
        if (depth > bestDepth) {
            best = &entry;
            bestDepth = depth;
        }
    }
    return best ? *best : entries.front();
}

QImage decodePng(QByteArrayView data) {
    // The size sits in the IHDR chunk right after the signature; check it before Qt
    // allocates.
    ByteReader in(data);
    // Eight more bytes are the chunk's length and type, so the reader lands on the width at byte
    // 16.
    in.skip(pngSignature.size() + 8);
    auto bigEndian = [&in] {
        const quint32 b0 = in.u8();
        const quint32 b1 = in.u8();
        const quint32 b2 = in.u8();
        // The earlier bytes are read in statements of their own because the operands of | have no
        // fixed order of evaluation.
        return b0 << 24 | b1 << 16 | b2 << 8 | in.u8();
    };
    const quint32 width = bigEndian();
    const quint32 height = bigEndian();
    picture_limits::checkImageSize(width, height);
    QImage image = QImage::fromData(data, "PNG");
    if (image.isNull()) {
        throw PictureLoadError("Icon PNG image does not decode");
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

QImage decodeIco(QByteArrayView file) {
    const QList<IconEntry> entries = readDirectory(file);
    // Refers to an element of entries, so the list has to outlive it.
    const IconEntry& entry = chooseEntry(entries);
    if (isPng(entry.data)) {
        return decodePng(entry.data);
    }
    DibOptions options;
    options.iconMask = true;
    return decodeDib(entry.data, options);
}
