#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <array>

enum class DibCompression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, Bitfields = 3 };

// The header of a device-independent bitmap, in either the 12-byte core layout or the
// 40-byte info layout and its longer successors, checked for sense.
struct DibHeader {
    quint32 headerSize = 0;
    bool core = false;
    qint32 width = 0;
    // Rows as stored, always positive; topDown says the first stored row is the top one.
    qint32 height = 0;
    bool topDown = false;
    int bits = 0;
    DibCompression compression = DibCompression::Rgb;
    quint32 colorsUsed = 0;
    // Red, green, blue and alpha masks for bit-field pixels; alpha is zero when absent.
    std::array<quint32, 4> masks{};
    // Whether the three colour masks follow the header instead of being part of it.
    bool masksAfterHeader = false;
};

// Reads and checks the header at the start of dib. Throws PictureLoadError for unknown
// layouts, depths or compressions, and for a width or height of zero or below.
DibHeader parseDibHeader(QByteArrayView dib);
