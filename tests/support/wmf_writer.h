#pragma once
// Builds metafiles record by record for the metafile tests. Coordinates and sizes are
// given in the natural order (x before y, left top right bottom); the writer stores them
// in the reversed order the records use.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRgb>

// A COLORREF as stored, for the palette forms: 0x01000000 | index names a palette entry,
// 0x02bbggrr is palette-relative RGB.
struct ColourRef {
    quint32 value;
};

inline ColourRef paletteIndex(int index) {
    return {0x01000000u | static_cast<quint32>(index)};
}

class WmfWriter {
public:
    // A record with the given parameter words, as stored.
    WmfWriter& record(quint16 function, const QList<int>& words);
    // A record with raw parameter bytes (padded to a whole word).
    WmfWriter& recordBytes(quint16 function, const QByteArray& params);

    WmfWriter& setWindowOrg(int x, int y);
    WmfWriter& setWindowExt(int width, int height);
    WmfWriter& createPen(int style, int width, QRgb colour);
    WmfWriter& createBrush(int style, QRgb colour, int hatch = 0);
    WmfWriter& createPen(int style, int width, ColourRef colour);
    WmfWriter& createBrush(int style, ColourRef colour, int hatch = 0);
    WmfWriter& createFont(int height, const QByteArray& face, int weight = 400, bool italic = false,
                          bool underline = false, int escapement = 0, int charset = 0,
                          int width = 0);
    // usage: DIB_RGB_COLORS 0, DIB_PAL_COLORS 1 (a colour table of palette indices).
    WmfWriter& createPatternBrush(const QByteArray& dib, int usage = 0);
    WmfWriter& createPalette();
    WmfWriter& createPalette(const QList<QRgb>& entries);
    WmfWriter& selectPalette(int index);
    WmfWriter& realizePalette();
    WmfWriter& animatePalette(int start, const QList<QRgb>& entries);
    WmfWriter& setPaletteEntries(int start, const QList<QRgb>& entries);
    WmfWriter& resizePalette(int entries);
    // A region of the given rectangles, one scan each.
    WmfWriter& createRegion(const QList<QRect>& rects);
    // A region record with no scans, only its bounds.
    WmfWriter& createRegionBounds(QRect bounds);
    WmfWriter& selectClipRegion(int index);
    WmfWriter& intersectClipRect(int left, int top, int right, int bottom);
    WmfWriter& excludeClipRect(int left, int top, int right, int bottom);
    WmfWriter& offsetClipRgn(int x, int y);
    WmfWriter& setMapMode(int mode);
    WmfWriter& setRop2(int mode);
    WmfWriter& selectObject(int index);
    WmfWriter& deleteObject(int index);
    WmfWriter& setTextColor(QRgb colour);
    WmfWriter& setTextColor(ColourRef colour);
    WmfWriter& setBkColor(QRgb colour);
    WmfWriter& setBkMode(int mode);
    WmfWriter& setTextAlign(int align);
    WmfWriter& setPolyFillMode(int mode);
    WmfWriter& rectangle(int left, int top, int right, int bottom);
    WmfWriter& roundRect(int left, int top, int right, int bottom, int cornerWidth,
                         int cornerHeight);
    WmfWriter& ellipse(int left, int top, int right, int bottom);
    WmfWriter& arc(quint16 function, int left, int top, int right, int bottom, QPoint start,
                   QPoint end);
    WmfWriter& polygon(const QList<QPoint>& points);
    WmfWriter& polyline(const QList<QPoint>& points);
    WmfWriter& polyPolygon(const QList<QList<QPoint>>& polygons);
    WmfWriter& moveTo(int x, int y);
    WmfWriter& lineTo(int x, int y);
    WmfWriter& textOut(int x, int y, const QByteArray& text);
    // options: ETO_OPAQUE 2, ETO_CLIPPED 4; the rectangle is written when either is set.
    WmfWriter& extTextOut(int x, int y, const QByteArray& text, int options = 0, QRect rect = {},
                          const QList<int>& advances = {});
    WmfWriter& saveDc();
    WmfWriter& restoreDc(int level);
    WmfWriter& stretchDib(QRect destination, QRect source, const QByteArray& dib,
                          quint32 rop = 0x00CC0020, int usage = 0);
    WmfWriter& dibStretchBlt(QRect destination, QRect source, const QByteArray& dib,
                             quint32 rop = 0x00CC0020);
    WmfWriter& dibBitBlt(QPoint destination, QRect source, const QByteArray& dib,
                         quint32 rop = 0x00CC0020);
    WmfWriter& patBlt(QRect destination, quint32 rop);
    // The old-style blits with a device-dependent bitmap (rows from the top, each padded
    // to a whole word): of one bit per pixel or 24.
    WmfWriter& bitBlt(QPoint destination, QRect source, const QImage& bitmap, int bits,
                      quint32 rop = 0x00CC0020);
    WmfWriter& stretchBlt(QRect destination, QRect source, const QImage& bitmap, int bits,
                          quint32 rop = 0x00CC0020);
    WmfWriter& setDiBitsToDevice(QPoint destination, QRect source, const QByteArray& dib);
    WmfWriter& setPixel(int x, int y, QRgb colour);
    WmfWriter& fillRegion(int region, int brush);
    WmfWriter& frameRegion(int region, int brush, int width, int height);
    WmfWriter& paintRegion(int region);
    WmfWriter& invertRegion(int region);
    WmfWriter& floodFill(int x, int y, QRgb border);
    // mode: FLOODFILLBORDER 0, FLOODFILLSURFACE 1.
    WmfWriter& extFloodFill(int x, int y, QRgb colour, int mode);
    WmfWriter& offsetWindowOrg(int x, int y);
    WmfWriter& scaleWindowExt(int xNumerator, int xDenominator, int yNumerator, int yDenominator);
    WmfWriter& setViewportOrg(int x, int y);
    WmfWriter& offsetViewportOrg(int x, int y);
    WmfWriter& scaleViewportExt(int xNumerator, int xDenominator, int yNumerator, int yDenominator);
    WmfWriter& setTextCharExtra(int extra);
    WmfWriter& setTextJustification(int breakExtra, int breakCount);

    // The records after the standard header and followed by the end-of-file record.
    QByteArray plain() const;
    // The same behind a placeable header with that bounding box and units per inch.
    QByteArray placeable(int left, int top, int right, int bottom, int unitsPerInch) const;
    // The records alone, with no end-of-file record.
    const QByteArray& records() const { return body; }

private:
    QByteArray body;
};

// The metafile header of 9 words (type 1) for the given records.
QByteArray wmfHeader(const QByteArray& records);
