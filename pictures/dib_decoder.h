#pragma once

#include <QByteArrayView>
#include <QImage>

#include <optional>

struct DibOptions {
    // Where the pixels start, counted from the start of the header; unset means right
    // after the colour table. An offset inside the colour table leaves the table whole:
    // it is read to its full length, as far as the data goes.
    std::optional<qsizetype> pixelOffset;
    // An icon image: the stored height covers the colour pixels and the AND mask below
    // them, and 32-bit pixels carry alpha.
    bool iconMask = false;
};

// Decodes a device-independent bitmap (header, colour table and pixels) of any depth and
// compression a Windows bitmap file may hold. The result is RGB32, or ARGB32 when the
// bitmap has transparency. Throws PictureLoadError when the header makes no sense, the
// size is out of range, or the data ends before the pixels do.
QImage decodeDib(QByteArrayView dib, const DibOptions& options = {});
