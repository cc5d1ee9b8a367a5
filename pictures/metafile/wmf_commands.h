#pragma once
// A metafile parsed into drawing commands. Each command carries everything it needs (its
// pen, brush, font, colours and the logical window that maps it onto the target), so
// replaying needs no object table. Only the current position is left to the replay,
// because text drawn with TA_UPDATECP moves it by a width known only once fonts are.

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QSize>
#include <QString>

#include <QRegion>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

// A COLORREF as a record stores it: RGB in the low three bytes, and in the high byte 0 for
// plain RGB, 1 for an index (the low word) into the selected palette, 2 for the RGB of
// the nearest palette entry.
using WmfColourRef = quint32;

struct WmfPen {
    int style = 0;
    // In logical units; 0 draws one device pixel wide.
    int width = 0;
    // Resolved from colourRef against the selected palette when a command is made.
    QRgb colour = qRgb(0, 0, 0);
    WmfColourRef colourRef = 0;
};

struct WmfBrush {
    int style = 0;
    // Resolved from colourRef against the selected palette when a command is made.
    QRgb colour = qRgb(255, 255, 255);
    WmfColourRef colourRef = 0x00FFFFFF;
    int hatch = 0;
    QImage pattern;
};

struct WmfFont {
    // Negative: character height; positive: cell height; zero: a default size.
    int height = 0;
    // Average character width; zero for the face's own proportions.
    int width = 0;
    // Tenths of a degree, counterclockwise.
    int escapement = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 pitchAndFamily = 0;
    // LOGFONT's character set, which says how the bytes of a string are read.
    int charset = 0;
    QString face;
};

struct WmfBackground {
    bool opaque = true;
    QRgb colour = qRgb(255, 255, 255);
};

// The logical rectangle that the target rectangle shows.
struct WmfWindow {
    QPointF origin;
    // Zero until the file sets one.
    QSizeF extent{0, 0};
    // How the file moved and scaled the viewport from the one the picture fills: its
    // origin moved by a fraction of the picture's size, its extent scaled by a factor.
    QPointF viewportShift;
    QSizeF viewportScale{1, 1};
};

// One change of the clipping region, in the logical units of the window it was made
// under. Clips are chains of changes shared between the commands they apply to; a null
// chain is no clipping beyond the picture's own rectangle.
struct WmfClip {
    WmfClip() = default;
    WmfClip(const WmfClip&) = delete;
    WmfClip& operator=(const WmfClip&) = delete;
    // Releases a long chain link by link instead of by recursion.
    ~WmfClip();

    enum class Change { Intersect, Exclude, Select, Offset };
    Change change = Change::Intersect;
    // The rectangles of the region to intersect, exclude or select.
    std::vector<QRectF> area;
    // OffsetClipRgn's distance.
    QPointF offset;
    WmfWindow window;
    // The clip this change applies to; unused by Select, which replaces the clip.
    std::shared_ptr<const WmfClip> before;
};

// A closed or open figure; an open one (lines, arcs) has no brush.
struct WmfShape {
    QPainterPath path;
    WmfPen pen;
    std::optional<WmfBrush> brush;
};

struct WmfMoveTo {
    QPointF to;
};

struct WmfLineTo {
    QPointF to;
    WmfPen pen;
};

struct WmfText {
    // Ignored when the alignment has TA_UPDATECP: the text then starts at the current
    // position and moves it.
    QPointF origin;
    QString text;
    // Distances from each character cell to the next, in logical units; empty when the
    // font's own advances apply.
    std::vector<int> advances;
    // With ETO_PDY: the vertical distance from each character to the next, in logical
    // units (y growing as the logical y does); empty otherwise.
    std::vector<int> verticalAdvances;
    WmfFont font;
    QRgb colour = qRgb(0, 0, 0);
    int align = 0;
    // SetTextCharExtra's space after every character and SetTextJustification's after
    // every space, in logical units; used when the record gives no distances.
    qreal charExtra = 0;
    qreal breakExtra = 0;
    std::optional<QRectF> opaqueRect;
    std::optional<QRectF> clipRect;
};

// One pass of a raster operation: what is drawn over the destination, and how it
// combines with what is there. A ternary raster operation is one to three passes.
struct WmfRasterPass {
    enum class Operand { Source, Pattern, Black, White };
    Operand operand = Operand::Source;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
};

// A bitmap drawn into a logical rectangle by a raster operation.
struct WmfImage {
    // Logical destination; a negative width or height mirrors the image.
    QRectF target;
    QImage image;
    // The brush that Pattern passes paint with.
    WmfBrush pattern;
    std::vector<WmfRasterPass> passes;
};

// A rectangle painted by a raster operation that takes no source.
struct WmfFill {
    QRectF rect;
    WmfBrush brush;
    std::vector<WmfRasterPass> passes;
};

// FloodFill and ExtFloodFill: the area around a point filled with the brush, bounded by
// the border colour, or (surface) the area of the colour found there.
struct WmfFloodFill {
    QPointF at;
    QRgb colour = qRgb(0, 0, 0);
    bool surface = false;
    WmfBrush brush;
};

// SaveDC and RestoreDC as far as the current position is concerned: a restore returns
// to the position saved when the stack had the given depth.
struct WmfSavePosition {};
struct WmfRestorePosition {
    std::size_t depth = 0;
};

// The binary raster operations of SetROP2, by their GDI numbers.
enum class WmfRop2 : int {
    Black = 1,
    NotMergePen = 2,
    MaskNotPen = 3,
    NotCopyPen = 4,
    MaskPenNot = 5,
    Not = 6,
    XorPen = 7,
    NotMaskPen = 8,
    MaskPen = 9,
    NotXorPen = 10,
    Nop = 11,
    MergeNotPen = 12,
    CopyPen = 13,
    MergePenNot = 14,
    MergePen = 15,
    White = 16,
};

struct WmfCommand {
    WmfWindow window;
    WmfBackground background;
    std::shared_ptr<const WmfClip> clip;
    // How pens and brushes of shapes and lines combine with the destination.
    WmfRop2 rop2 = WmfRop2::CopyPen;
    std::variant<WmfShape, WmfMoveTo, WmfLineTo, WmfText, WmfImage, WmfFill, WmfFloodFill,
                 WmfSavePosition, WmfRestorePosition>
        body;
};

struct WmfPicture {
    QSize naturalSize;
    std::vector<WmfCommand> commands;
    // Whether a raster operation combines something with the destination, so the picture
    // must be drawn over known backdrops.
    bool readsDestination = false;
};
