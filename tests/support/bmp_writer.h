#pragma once
// Writes Windows bitmaps in every layout the decoder reads, so the tests build their
// fixtures from a picture and a layout instead of keeping binary files.

#include <QByteArray>
#include <QImage>

enum class BmpCompression { Rgb = 0, Rle8 = 1, Rle4 = 2, Bitfields = 3 };

struct BmpLayout {
    int bits = 24;
    BmpCompression compression = BmpCompression::Rgb;
    bool topDown = false;
    // The old 12-byte header with a palette of RGB triples.
    bool coreHeader = false;
    // Palette entries written (biClrUsed); 0 writes the full 2^bits palette.
    int colorsUsed = 0;
    quint32 redMask = 0;
    quint32 greenMask = 0;
    quint32 blueMask = 0;
    // Indexed layouts: the palette entry of the picture's first colour; the entries before
    // it are grey.
    int firstIndex = 0;
    // Bytes at the end of the colour table that the pixel offset of a .bmp file points
    // before: the pixels are written from there on, over the table, which goes on behind
    // them where it is longer.
    int paletteOverlap = 0;
    // Bytes at the end of the colour table that the pixel offset points before while the
    // pixels still follow the whole table, as writers that get the offset wrong leave them.
    int offsetInsideTable = 0;
};

// The header, palette and pixels of a device-independent bitmap, as icons and metafiles
// embed it. Indexed layouts take their palette from the picture's colours in the order
// they first appear. With iconMask the height is doubled and an AND mask follows the
// pixels: set where the picture's alpha is below 128.
QByteArray writeDib(const QImage& picture, const BmpLayout& layout, bool iconMask = false);

// A .bmp file: the file header followed by the bitmap.
QByteArray writeBmp(const QImage& picture, const BmpLayout& layout);

// Little-endian appenders shared by the fixture writers.
void appendU8(QByteArray& out, unsigned value);
void appendU16(QByteArray& out, unsigned value);
void appendU32(QByteArray& out, quint32 value);
void appendI16(QByteArray& out, int value);
void appendI32(QByteArray& out, qint32 value);
