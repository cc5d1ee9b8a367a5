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

#include <optional>
#include <variant>
#include <vector>

struct WmfPen {
    int style = 0;
    // In logical units; 0 draws one device pixel wide.
    int width = 0;
    QRgb colour = qRgb(0, 0, 0);
};

struct WmfBrush {
    int style = 0;
    QRgb colour = qRgb(255, 255, 255);
    int hatch = 0;
    QImage pattern;
};

struct WmfFont {
    // Negative: character height; positive: cell height; zero: a default size.
    int height = 0;
    // Tenths of a degree, counterclockwise.
    int escapement = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint8 pitchAndFamily = 0;
    QString face;
};

struct WmfBackground {
    bool opaque = true;
    QRgb colour = qRgb(255, 255, 255);
};

// The logical rectangle that the target rectangle shows.
struct WmfWindow {
    QPointF origin;
    QSizeF extent;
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
    WmfFont font;
    QRgb colour = qRgb(0, 0, 0);
    int align = 0;
    std::optional<QRectF> opaqueRect;
    std::optional<QRectF> clipRect;
};

struct WmfImage {
    // Logical destination; a negative width or height mirrors the image.
    QRectF target;
    QImage image;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
};

// A rectangle filled with a brush by a raster operation that takes no source.
struct WmfFill {
    QRectF rect;
    WmfBrush brush;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
};

// SaveDC and RestoreDC as far as the current position is concerned: a restore returns
// to the position saved when the stack had the given depth.
struct WmfSavePosition {};
struct WmfRestorePosition {
    std::size_t depth = 0;
};

struct WmfCommand {
    WmfWindow window;
    WmfBackground background;
    std::variant<WmfShape, WmfMoveTo, WmfLineTo, WmfText, WmfImage, WmfFill, WmfSavePosition,
                 WmfRestorePosition>
        body;
};

struct WmfPicture {
    QSize naturalSize;
    std::vector<WmfCommand> commands;
};
