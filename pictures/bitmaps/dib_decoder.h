#pragma once

#include "pictures/bitmaps/dib_header.h"
#include <QByteArrayView>

#include <QImage>
#include <QList>
#include <QRect>

#include <optional>

struct DibOptions {
    // Where the pixels start, counted from the start of the header; unset means right
    // after the colour table, and so does an offset into a table whose length the header
    // states. An offset into a table of implied length leaves the table whole: it is read
    // to its full length, as far as the data goes.
    std::optional<qsizetype> pixelOffset;
    // An icon image: the stored height covers the colour pixels and the AND mask below
    // them, and 32-bit pixels carry alpha.
    bool iconMask = false;
};

// A device-independent bitmap whose header, colour table and pixel data were checked, so
// that decoding it cannot fail for want of data. It refers to the bytes it was checked in,
// which must outlive it.
class CheckedDib {
public:
    QSize size() const { return pictureSize; }
    // Whether any part of the bitmap decodes without the rest: stored uncompressed, not an
    // icon, and without an alpha channel (whether that is used, only every pixel tells).
    bool decodesInParts() const;
    // The whole bitmap, as decodeDib gives it.
    QImage decode() const;
    // The part of the bitmap within region (in its coordinates, rows from the top), RGB32,
    // pixel for pixel as decode() gives it there; a null image when region misses the
    // bitmap. Throws PictureLoadError for a bitmap that does not decode in parts.
    QImage decodePart(const QRect& region) const;

private:
    friend CheckedDib checkDib(QByteArrayView dib, const DibOptions& options);

    DibHeader header;
    QSize pictureSize;
    QList<QRgb> palette;
    QByteArrayView pixels;
    qsizetype colourBytes = 0;
    qsizetype maskBytes = 0;
    bool rle = false;
    bool iconMask = false;
    bool iconAlpha = false;
    bool maskPresent = false;
    bool alphaStored = false;
};

// Checks a device-independent bitmap without decoding its pixels; throws PictureLoadError
// where decodeDib would.
CheckedDib checkDib(QByteArrayView dib, const DibOptions& options = {});

// Decodes a device-independent bitmap (header, colour table and pixels) of any depth and
// compression a Windows bitmap file may hold. The result is RGB32, or ARGB32 when the
// bitmap has transparency. Throws PictureLoadError when the header makes no sense, the
// size is out of range, or the data ends before the pixels do.
QImage decodeDib(QByteArrayView dib, const DibOptions& options = {});
