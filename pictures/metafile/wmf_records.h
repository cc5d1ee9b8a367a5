/*
 * Names the numbers a metafile stores for its record functions, styles, modes and flags, so that
 * code can compare the raw values it reads with them.
 */
#pragma once
// Record functions and GDI constants of the Windows metafile format.

#include <QtGlobal>

namespace wmf {

inline constexpr quint32 placeableKey = 0x9AC6CDD7;

// These values stand in the files and must not be renumbered. The fixed quint16 type can also hold
// a function number that is not listed. In plain calls the high byte counts the 16-bit parameters,
// as in Rectangle, 0x041B, with four; records that carry a structure or an array need not follow
// that.
enum Function : quint16 {
    Eof = 0x0000,
    SaveDc = 0x001E,
    RealizePalette = 0x0035,
    SetPalEntries = 0x0037,
    CreatePalette = 0x00F7,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetTextCharExtra = 0x0108,
    SetRop2 = 0x0104,
    SetPolyFillMode = 0x0106,
    SetStretchBltMode = 0x0107,
    RestoreDc = 0x0127,
    InvertRegion = 0x012A,
    PaintRegion = 0x012B,
    SelectClipRegion = 0x012C,
    SelectObject = 0x012D,
    ResizePalette = 0x0139,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetTextJustification = 0x020A,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    OffsetViewportOrg = 0x0211,
    OffsetClipRgn = 0x0220,
    FillRegion = 0x0228,
    SelectPalette = 0x0234,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    CreateBitmapIndirect = 0x02FD,
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    ScaleViewportExt = 0x0412,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    FloodFill = 0x0419,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    FrameRegion = 0x0429,
    AnimatePalette = 0x0436,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    ExtFloodFill = 0x0548,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    CreateRegion = 0x06FF,
    CreateBitmap = 0x06FE,
    Arc = 0x0817,
    BitBlt = 0x0922,
    StretchBlt = 0x0B23,
    SetDiBitsToDevice = 0x0D33,
    Pie = 0x081A,
    Chord = 0x0830,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    DibStretchBlt = 0x0B41,
    StretchDib = 0x0F43,
};

enum PenStyle : int {
    PsSolid = 0,
    PsDash = 1,
    PsDot = 2,
    PsDashDot = 3,
    PsDashDotDot = 4,
    PsNull = 5,
    PsInsideFrame = 6,
};

enum BrushStyle : int {
    BsSolid = 0,
    BsNull = 1,
    BsHatched = 2,
    BsPattern = 3,
    BsDibPattern = 5,
    BsDibPatternPt = 6,
};

// HsFDiagonal falls from left to right, HsBDiagonal rises.
enum HatchStyle : int {
    HsHorizontal = 0,
    HsVertical = 1,
    HsFDiagonal = 2,
    HsBDiagonal = 3,
    HsCross = 4,
    HsDiagCross = 5,
};

inline constexpr int floodFillSurface = 1;

enum BkMode : int { Transparent = 1, Opaque = 2 };
enum PolyFillMode : int { Alternate = 1, Winding = 2 };

// The values share bits, so mask first and compare the whole result: 0x0006 is centred although it
// contains TaRight's 0x0002, and 0x0018 contains TaBottom's 0x0008. Left and top are what a masked
// value of 0 means.
enum TextAlign : int {
    TaUpdateCp = 0x0001,
    TaRight = 0x0002,
    TaCenter = 0x0006,
    TaHorizontalMask = 0x0006,
    TaBottom = 0x0008,
    TaBaseline = 0x0018,
    TaVerticalMask = 0x0018,
};

enum ExtTextOutOption : int { EtoOpaque = 0x0002, EtoClipped = 0x0004, EtoPdy = 0x2000 };

// With this usage a bitmap's colour table holds 16-bit indices into the selected palette instead
// of colours.
inline constexpr int dibPaletteColours = 1;

// Modes 2 to 6 tie the unit to a physical length, with y growing upwards; 7 and 8 take their scale
// from the window and viewport extents.
enum MapMode : int {
    MmText = 1,
    MmLoMetric = 2,
    MmHiMetric = 3,
    MmLoEnglish = 4,
    MmHiEnglish = 5,
    MmTwips = 6,
    MmIsotropic = 7,
    MmAnisotropic = 8,
};

} // namespace wmf
