#include "pictures/bitmaps/ico_decoder.h"

#include "pictures/bitmaps/dib_decoder.h"
#include "pictures/bitmaps/dib_header.h"
#include "pictures/reading/byte_reader.h"
#include "pictures/reading/picture_limits.h"
#include "pictures/reading/picture_load_error.h"

#include <QList>

#include <algorithm>
#include <utility>

namespace {

constexpr qsizetype directoryHeaderSize = 6;
constexpr qsizetype entrySize = 16;
constexpr int preferredSize = 32;
// Icons hold a handful of images; a damaged file listing thousands is not decoded
// thousands of times.
constexpr qsizetype maxAttempts = 16;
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
    const qsizetype directoryEnd = directoryHeaderSize + count * entrySize;
    if (directoryEnd > file.size()) {
        throw PictureLoadError("Icon directory ends early");
    }
    QList<IconEntry> entries;
    for (int i = 0; i < count; ++i) {
        IconEntry entry;
        entry.width = in.u8();
        entry.height = in.u8();
        in.skip(6); // colour count, reserved, planes and depth: the image's own header says
        in.u32();   // byte count, which writers often get wrong: the image says its own size
        const quint32 offset = in.u32();
        if (offset < directoryEnd || offset >= file.size()) {
            continue;
        }
        // A byte of zero stands for 256.
        entry.width = entry.width == 0 ? 256 : entry.width;
        entry.height = entry.height == 0 ? 256 : entry.height;
        // The image reads what it needs from its offset on; one whose data is cut short
        // fails to decode and the next entry is tried.
        entry.data = file.sliced(offset);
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

// The entries in the order they are tried: the 32 x 32 ones, deepest first, then the rest
// as the directory lists them.
QList<const IconEntry*> preferenceOrder(const QList<IconEntry>& entries) {
    QList<std::pair<int, const IconEntry*>> preferred;
    QList<const IconEntry*> others;
    for (const IconEntry& entry : entries) {
        if (entry.width == preferredSize && entry.height == preferredSize) {
            preferred.append({depthOf(entry), &entry});
        } else {
            others.append(&entry);
        }
    }
    std::stable_sort(preferred.begin(), preferred.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<const IconEntry*> order;
    for (const auto& [depth, entry] : preferred) {
        order.append(entry);
    }
    return order + others;
}

QImage decodePng(QByteArrayView data) {
    // The size sits in the IHDR chunk right after the signature; check it before Qt
    // allocates.
    ByteReader in(data);
    in.skip(pngSignature.size() + 8);
    auto bigEndian = [&in] {
        const quint32 b0 = in.u8();
        const quint32 b1 = in.u8();
        const quint32 b2 = in.u8();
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

QImage decodeEntry(const IconEntry& entry) {
    if (isPng(entry.data)) {
        return decodePng(entry.data);
    }
    DibOptions options;
    options.iconMask = true;
    return decodeDib(entry.data, options);
}

} // namespace

QImage decodeIco(QByteArrayView file) {
    // Many a favicon.ico is a bare PNG stream, which every common viewer draws.
    if (isPng(file)) {
        return decodePng(file);
    }
    const QList<IconEntry> entries = readDirectory(file);
    const QList<const IconEntry*> order = preferenceOrder(entries);
    const qsizetype attempts = std::min<qsizetype>(order.size(), maxAttempts);
    for (qsizetype i = 0; i + 1 < attempts; ++i) {
        try {
            return decodeEntry(*order[i]);
        } catch (const PictureLoadError&) {
            // A damaged image does not spoil the icon: the next one is tried.
        }
    }
    return decodeEntry(*order[attempts - 1]);
}
