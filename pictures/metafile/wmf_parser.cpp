#include "pictures/metafile/wmf_parser.h"

#include "pictures/metafile/wmf_bitmap_records.h"
#include "pictures/metafile/wmf_budget.h"
#include "pictures/metafile/wmf_clip.h"
#include "pictures/metafile/wmf_figure_records.h"
#include "pictures/metafile/wmf_natural_size.h"
#include "pictures/metafile/wmf_object_records.h"
#include "pictures/metafile/wmf_palette.h"
#include "pictures/metafile/wmf_raster_ops.h"
#include "pictures/metafile/wmf_records.h"
#include "pictures/metafile/wmf_region_records.h"
#include "pictures/metafile/wmf_state.h"
#include "pictures/metafile/wmf_text_records.h"
#include "pictures/reading/byte_reader.h"
#include "pictures/reading/picture_limits.h"
#include "pictures/reading/picture_load_error.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

constexpr std::size_t maxCommands = 1'000'000;
constexpr int screenDpi = 96;
constexpr quint16 metafileHeaderWords = 9;

bool combines(const std::vector<WmfRasterPass>& passes) {
    return std::any_of(passes.begin(), passes.end(), [](const WmfRasterPass& pass) {
        return pass.mode != QPainter::CompositionMode_SourceOver;
    });
}

bool readsDestination(const decltype(WmfCommand::body)& body, WmfRop2 rop2) {
    if (std::holds_alternative<WmfShape>(body) || std::holds_alternative<WmfLineTo>(body)) {
        return rop2Paint(rop2).mode != QPainter::CompositionMode_SourceOver;
    }
    if (const auto* image = std::get_if<WmfImage>(&body)) {
        return combines(image->passes);
    }
    if (const auto* fill = std::get_if<WmfFill>(&body)) {
        return combines(fill->passes);
    }
    return false;
}

class Parser {
public:
    explicit Parser(QByteArrayView bytes) : file(bytes) {}
    WmfPicture run();

private:
    void readHeaders(ByteReader& in);
    void readRecords(ByteReader& in);
    void record(quint16 function, QByteArrayView params);
    void stateRecord(quint16 function, ByteReader& in);
    void paletteRecord(quint16 function, ByteReader& in);
    void clipRecord(quint16 function, ByteReader& in);
    void windowRecord(quint16 function, ByteReader& in);
    void regionRecord(quint16 function, ByteReader& in);
    void floodFill(quint16 function, ByteReader& in);
    const WmfRegion* regionAt(std::size_t index) const;
    void createObject(quint16 function, QByteArrayView params);
    void selectObject(std::size_t index);
    void figure(quint16 function, ByteReader& in);
    void text(WmfText text);
    void add(decltype(WmfCommand::body) body);
    void sizeWithoutHeader();
    void placeViewports();
    template <typename Change> void forEachWindow(const Change& change);

    QRgb resolved(WmfColourRef ref) const { return resolveColour(ref, dc.current.palette.get()); }
    WmfPen currentPen() const;
    WmfBrush currentBrush() const;

    QByteArrayView file;
    WmfPicture picture;
    WmfDcStack dc;
    WmfObjectTable objects;
    WmfBudget budget;
    bool placeable = false;
    std::optional<QSizeF> firstExtent;
    // The extent of the window the first drawing is made in; it sizes the picture rather
    // than an extent set and replaced before anything was drawn (as 1 x 1 often is).
    std::optional<QSizeF> drawingExtent;
    std::optional<int> mapMode;
    // Whether any viewport origin was set, still in pixels of the natural size.
    bool viewportMoved = false;
};

WmfPicture Parser::run() {
    ByteReader in(file);
    readHeaders(in);
    readRecords(in);
    if (!placeable) {
        sizeWithoutHeader();
    }
    if (viewportMoved) {
        placeViewports();
    }
    return std::move(picture);
}

void Parser::sizeWithoutHeader() {
    const std::optional<QSizeF> sizing = drawingExtent ? drawingExtent : firstExtent;
    const double scale = wmf_size::pixelsPerUnit(mapMode, sizing);
    if (sizing) {
        picture.naturalSize = wmf_size::fitted(*sizing, scale);
        // Records before the first extent are drawn in the window that sizes the picture.
        forEachWindow([&sizing](WmfWindow& window) {
            if (window.extent.isNull()) {
                window.extent = *sizing;
            }
        });
        return;
    }
    // No window at all: the picture is what it draws.
    const QRectF bounds = wmf_size::drawnBounds(picture.commands);
    if (bounds.isNull()) {
        throw PictureLoadError("Metafile sets no window extent and draws nothing");
    }
    const QSizeF extent(std::max<qreal>(bounds.width(), 1), std::max<qreal>(bounds.height(), 1));
    picture.naturalSize = wmf_size::fitted(extent, scale);
    forEachWindow([&bounds, &extent](WmfWindow& window) {
        if (window.extent.isNull()) {
            window.origin = bounds.topLeft();
            window.extent = extent;
        }
    });
}

void Parser::placeViewports() {
    // A viewport origin is in device pixels, those of the picture at its natural size;
    // the mapping takes it as a share of the target.
    const QSizeF size(picture.naturalSize);
    forEachWindow([&size](WmfWindow& window) {
        window.viewportShift = QPointF(window.viewportShift.x() / size.width(),
                                       window.viewportShift.y() / size.height());
    });
}

template <typename Change> void Parser::forEachWindow(const Change& change) {
    // Clips keep the window they were made under, so they need the same changes as the
    // commands; each link of a shared chain is changed once.
    std::unordered_set<const WmfClip*> changed;
    for (WmfCommand& command : picture.commands) {
        change(command.window);
        for (const WmfClip* link = command.clip.get(); link && changed.insert(link).second;
             link = link->before.get()) {
            // Every clip is made by changeClip as a mutable object and only shared as
            // const afterwards; nothing has read its window yet.
            change(const_cast<WmfClip*>(link)->window);
        }
    }
}

void Parser::readHeaders(ByteReader& in) {
    if (file.size() >= 4 && ByteReader(file).u32() == wmf::placeableKey) {
        placeable = true;
        in.skip(6); // key and handle
        const int left = in.i16();
        const int top = in.i16();
        const int right = in.i16();
        const int bottom = in.i16();
        const int unitsPerInch = in.u16();
        in.skip(6); // reserved and checksum, which writers often get wrong
        if (unitsPerInch == 0) {
            throw PictureLoadError("Metafile has no units per inch");
        }
        if (left == right || top == bottom) {
            throw PictureLoadError("Metafile has an empty bounding box");
        }
        // A vector picture may be large; only the size it is drawn at is bounded, by
        // shrinking it within the largest picture with its proportions.
        double width = std::abs(right - left) * static_cast<double>(screenDpi) / unitsPerInch;
        double height = std::abs(bottom - top) * static_cast<double>(screenDpi) / unitsPerInch;
        const double longer = std::max(width, height);
        if (longer > picture_limits::maxDimension) {
            width *= picture_limits::maxDimension / longer;
            height *= picture_limits::maxDimension / longer;
        }
        picture.naturalSize = QSize(std::max(1, static_cast<int>(std::lround(width))),
                                    std::max(1, static_cast<int>(std::lround(height))));
        dc.current.window.origin = QPointF(left, top);
        dc.current.window.extent = QSizeF(right - left, bottom - top);
    }
    const quint16 type = in.u16();
    const quint16 headerWords = in.u16();
    if ((type != 1 && type != 2) || headerWords != metafileHeaderWords) {
        throw PictureLoadError("Not a metafile");
    }
    in.skip(metafileHeaderWords * 2 - 4); // version, size, object count, largest record
}

void Parser::readRecords(ByteReader& in) {
    // A file that stops without its end-of-file record ends there.
    while (!in.atEnd()) {
        if (in.remaining() < 6) {
            throw PictureLoadError("Metafile record header ends early");
        }
        const quint32 words = in.u32();
        const quint16 function = in.u16();
        if (words < 3) {
            throw PictureLoadError("Metafile record too short");
        }
        const qint64 paramBytes = (static_cast<qint64>(words) - 3) * 2;
        if (paramBytes > in.remaining()) {
            throw PictureLoadError("Metafile record reaches past the file");
        }
        const QByteArrayView params = in.take(static_cast<qsizetype>(paramBytes));
        if (function == wmf::Eof) {
            return;
        }
        try {
            record(function, params);
        } catch (const WmfLimitError&) {
            throw;
        } catch (const PictureLoadError&) {
            // A record whose contents are damaged (too short for its fields, counts that
            // exceed it, a broken bitmap) is skipped as a whole; its framing was sound, so
            // the records after it are read as usual.
        }
    }
}

void Parser::record(quint16 function, QByteArrayView params) {
    ByteReader in(params);
    switch (function) {
    case wmf::CreatePenIndirect:
    case wmf::CreateBrushIndirect:
    case wmf::CreateFontIndirect:
    case wmf::DibCreatePatternBrush:
    case wmf::CreatePalette:
    case wmf::CreatePatternBrush:
    case wmf::CreateRegion:
    case wmf::CreateBitmap:
    case wmf::CreateBitmapIndirect:
        createObject(function, params);
        return;
    case wmf::SelectObject:
        selectObject(in.u16());
        return;
    case wmf::DeleteObject:
        objects.remove(in.u16());
        return;
    case wmf::MoveTo:
        add(WmfMoveTo{readPoint(in)});
        return;
    case wmf::LineTo:
        add(WmfLineTo{readPoint(in), currentPen()});
        return;
    case wmf::Polygon:
    case wmf::Polyline:
    case wmf::PolyPolygon:
    case wmf::Rectangle:
    case wmf::RoundRect:
    case wmf::Ellipse:
    case wmf::Arc:
    case wmf::Pie:
    case wmf::Chord:
        figure(function, in);
        return;
    case wmf::TextOut:
        text(readTextOut(in, dc.current.font.charset));
        return;
    case wmf::ExtTextOut:
        text(readExtTextOut(in, dc.current.font.charset));
        return;
    case wmf::StretchDib:
    case wmf::DibStretchBlt:
    case wmf::DibBitBlt:
    case wmf::PatBlt:
    case wmf::BitBlt:
    case wmf::StretchBlt:
    case wmf::SetDiBitsToDevice:
        std::visit(
            [this](auto&& blit) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(blit)>, std::monostate>) {
                    add(std::move(blit));
                }
            },
            readBlit(function, params, currentBrush(), dc.current.palette.get(),
                     {resolved(dc.current.textColour), resolved(dc.current.backgroundColour)},
                     budget));
        return;
    case wmf::SetPixel: {
        const QRgb colour = resolved(readColourRef(in));
        add(pixelFill(readPoint(in), colour));
        return;
    }
    case wmf::FillRegion:
    case wmf::FrameRegion:
    case wmf::PaintRegion:
    case wmf::InvertRegion:
        regionRecord(function, in);
        return;
    case wmf::FloodFill:
    case wmf::ExtFloodFill:
        floodFill(function, in);
        return;
    case wmf::SetWindowOrg:
    case wmf::SetWindowExt:
    case wmf::OffsetWindowOrg:
    case wmf::ScaleWindowExt:
    case wmf::SetViewportOrg:
    case wmf::OffsetViewportOrg:
    case wmf::ScaleViewportExt:
        windowRecord(function, in);
        return;
    case wmf::SelectPalette:
    case wmf::RealizePalette:
    case wmf::AnimatePalette:
    case wmf::SetPalEntries:
    case wmf::ResizePalette:
        paletteRecord(function, in);
        return;
    case wmf::IntersectClipRect:
    case wmf::ExcludeClipRect:
    case wmf::OffsetClipRgn:
    case wmf::SelectClipRegion:
        clipRecord(function, in);
        return;
    default:
        stateRecord(function, in);
        return;
    }
}

// A scaled size, or nullopt when it leaves the range a mapping can be worked out in.
std::optional<QSizeF> scaledWithin(QSizeF size, QSizeF scale) {
    const QSizeF result(size.width() * scale.width(), size.height() * scale.height());
    const auto sane = [](qreal value) {
        return std::isfinite(value) && std::abs(value) >= 1e-9 && std::abs(value) <= 1e12;
    };
    if (!sane(result.width()) || !sane(result.height())) {
        return std::nullopt;
    }
    return result;
}

void Parser::windowRecord(quint16 function, ByteReader& in) {
    WmfWindow& window = dc.current.window;
    // ScaleWindowExt and ScaleViewportExt: x numerator and denominator, then y's, stored
    // in reverse; a zero in any of them is refused.
    const auto readScale = [&in]() -> std::optional<QSizeF> {
        const qreal yDenominator = in.i16();
        const qreal yNumerator = in.i16();
        const qreal xDenominator = in.i16();
        const qreal xNumerator = in.i16();
        if (xDenominator == 0 || yDenominator == 0 || xNumerator == 0 || yNumerator == 0) {
            return std::nullopt;
        }
        return QSizeF(xNumerator / xDenominator, yNumerator / yDenominator);
    };
    switch (function) {
    case wmf::SetWindowOrg:
        window.origin = readPoint(in);
        return;
    case wmf::OffsetWindowOrg:
        window.origin += readPoint(in);
        return;
    case wmf::SetWindowExt: {
        const QPointF extent = readPoint(in);
        // GDI refuses an extent with a zero side; the window stays as it was.
        if (extent.x() == 0 || extent.y() == 0) {
            return;
        }
        window.extent = QSizeF(extent.x(), extent.y());
        if (!firstExtent) {
            firstExtent = window.extent;
        }
        return;
    }
    case wmf::ScaleWindowExt:
        // An extent not yet set is filled in later, as it stands at the first drawing.
        if (const auto scale = readScale(); scale && !window.extent.isNull()) {
            window.extent = scaledWithin(window.extent, *scale).value_or(window.extent);
        }
        return;
    case wmf::SetViewportOrg:
        window.viewportShift = readPoint(in);
        viewportMoved = true;
        return;
    case wmf::OffsetViewportOrg:
        window.viewportShift += readPoint(in);
        viewportMoved = true;
        return;
    default:
        if (const auto scale = readScale()) {
            window.viewportScale =
                scaledWithin(window.viewportScale, *scale).value_or(window.viewportScale);
        }
        return;
    }
}

void Parser::stateRecord(quint16 function, ByteReader& in) {
    WmfDcState& state = dc.current;
    switch (function) {
    case wmf::SetTextCharExtra:
        state.charExtra = in.i16();
        return;
    case wmf::SetTextJustification:
        // The count of breaks, then the extra space they share.
        state.breakCount = in.i16();
        state.breakExtra = in.i16();
        return;
    case wmf::SetMapMode: {
        const int mode = in.u16();
        // The last mode set is the one the picture is sized in.
        if (mode >= wmf::MmText && mode <= wmf::MmAnisotropic) {
            mapMode = mode;
        }
        return;
    }
    case wmf::SetTextColor:
        state.textColour = readColourRef(in);
        return;
    case wmf::SetBkColor:
        state.backgroundColour = readColourRef(in);
        return;
    case wmf::SetBkMode: {
        const int mode = in.u16();
        if (mode == wmf::Transparent || mode == wmf::Opaque) {
            state.opaqueBackground = mode == wmf::Opaque;
        }
        return;
    }
    case wmf::SetTextAlign:
        state.textAlign = in.u16();
        return;
    case wmf::SetPolyFillMode: {
        const int mode = in.u16();
        if (mode == wmf::Alternate || mode == wmf::Winding) {
            state.fillRule = mode == wmf::Winding ? Qt::WindingFill : Qt::OddEvenFill;
        }
        return;
    }
    case wmf::SetRop2: {
        const int mode = in.u16();
        if (mode >= static_cast<int>(WmfRop2::Black) && mode <= static_cast<int>(WmfRop2::White)) {
            state.rop2 = static_cast<WmfRop2>(mode);
        }
        return;
    }
    case wmf::SaveDc:
        if (dc.save()) {
            add(WmfSavePosition{});
        }
        return;
    case wmf::RestoreDc:
        if (const auto depth = dc.restore(in.i16())) {
            add(WmfRestorePosition{*depth});
        }
        return;
    default:
        // SetViewportExt (an extent in the pixels of the device the file was made for),
        // stretch mode and the records this player does not know.
        return;
    }
}

void Parser::paletteRecord(quint16 function, ByteReader& in) {
    WmfDcState& state = dc.current;
    switch (function) {
    case wmf::SelectPalette:
        if (const WmfObject* object = objects.find(in.u16())) {
            if (const auto* palette = std::get_if<WmfSharedPalette>(object)) {
                state.palette = *palette;
            }
        }
        return;
    case wmf::AnimatePalette:
    case wmf::SetPalEntries:
        if (state.palette) {
            changePaletteEntries(*state.palette, in);
        }
        return;
    case wmf::ResizePalette:
        if (state.palette) {
            resizePalette(*state.palette, in);
        }
        return;
    default:
        // RealizePalette maps the logical palette onto the device's; every colour here is
        // true colour already.
        return;
    }
}

void Parser::clipRecord(quint16 function, ByteReader& in) {
    WmfDcState& state = dc.current;
    using Change = WmfClip::Change;
    switch (function) {
    case wmf::IntersectClipRect:
    case wmf::ExcludeClipRect: {
        const QRectF rect = readClipRect(in);
        state.clip = changeClip(
            state.clip, function == wmf::IntersectClipRect ? Change::Intersect : Change::Exclude,
            {rect}, {}, state.window);
        return;
    }
    case wmf::OffsetClipRgn: {
        const QPointF offset = readPoint(in);
        state.clip = changeClip(state.clip, Change::Offset, {}, offset, state.window);
        return;
    }
    default: {
        // An index that names no region takes the clip away, as selecting no region does.
        const WmfObject* object = objects.find(in.u16());
        const auto* region = object ? std::get_if<WmfRegion>(object) : nullptr;
        state.clip =
            region ? changeClip(nullptr, Change::Select, region->rects, {}, state.window) : nullptr;
        return;
    }
    }
}

const WmfRegion* Parser::regionAt(std::size_t index) const {
    const WmfObject* object = objects.find(index);
    return object ? std::get_if<WmfRegion>(object) : nullptr;
}

void Parser::regionRecord(quint16 function, ByteReader& in) {
    const WmfRegion* region = regionAt(in.u16());
    if (!region) {
        return;
    }
    if (function == wmf::InvertRegion) {
        for (WmfFill& fill : regionInversions(*region)) {
            add(std::move(fill));
        }
        return;
    }
    WmfBrush brush = currentBrush();
    if (function != wmf::PaintRegion) {
        // FillRegion and FrameRegion name their brush.
        const WmfObject* object = objects.find(in.u16());
        const auto* named = object ? std::get_if<WmfBrush>(object) : nullptr;
        if (!named) {
            return;
        }
        brush = *named;
        brush.colour = resolved(brush.colourRef);
    }
    if (brush.style == wmf::BsNull) {
        return;
    }
    if (function == wmf::FrameRegion) {
        const qreal height = in.i16();
        const qreal width = in.i16();
        WmfShape frame = regionFrame(*region, brush, std::abs(width), std::abs(height));
        if (!frame.path.isEmpty()) {
            add(std::move(frame));
        }
        return;
    }
    for (WmfFill& fill : regionFills(*region, brush)) {
        add(std::move(fill));
    }
}

void Parser::floodFill(quint16 function, ByteReader& in) {
    const bool surface = function == wmf::ExtFloodFill && in.u16() == wmf::floodFillSurface;
    const QRgb colour = resolved(readColourRef(in));
    const QPointF at = readPoint(in);
    const WmfBrush brush = currentBrush();
    if (brush.style != wmf::BsNull) {
        add(WmfFloodFill{at, colour, surface, brush});
    }
}

void Parser::createObject(quint16 function, QByteArrayView params) {
    ByteReader in(params);
    WmfObject object = WmfOtherObject{};
    // An object whose record is damaged still takes its slot, so the indices of the
    // objects after it stay right.
    try {
        if (function == wmf::CreatePenIndirect) {
            object = readPen(in);
        } else if (function == wmf::CreateBrushIndirect) {
            object = readBrush(in);
        } else if (function == wmf::CreateFontIndirect) {
            object = readFont(in);
        } else if (function == wmf::CreatePalette) {
            object = std::make_shared<WmfPalette>(readPalette(in));
        } else if (function == wmf::CreateRegion) {
            object = WmfRegion{readRegion(in)};
        } else if (function == wmf::DibCreatePatternBrush) {
            const int style = in.u16();
            const int usage = in.u16();
            // Colours given as palette indices take the selected palette's entries now, as
            // GDI's brush does when it is made. A BS_PATTERN brush always has RGB colours.
            const QByteArrayView dib = params.sliced(in.position());
            WmfBrush brush;
            brush.style = wmf::BsPattern;
            if (style != wmf::BsPattern && usage == wmf::dibPaletteColours) {
                brush.pattern =
                    decodeEmbeddedDib(dibWithPaletteColours(dib, dc.current.palette.get()), budget);
            } else {
                brush.pattern = decodeEmbeddedDib(dib, budget);
            }
            object = brush;
        }
    } catch (const WmfLimitError&) {
        throw;
    } catch (const PictureLoadError&) {
        object = WmfOtherObject{};
    }
    objects.add(std::move(object));
}

void Parser::selectObject(std::size_t index) {
    // Selecting a free or missing slot fails in GDI and leaves the selection unchanged.
    const WmfObject* object = objects.find(index);
    if (!object) {
        return;
    }
    if (const auto* pen = std::get_if<WmfPen>(object)) {
        dc.current.pen = *pen;
    } else if (const auto* brush = std::get_if<WmfBrush>(object)) {
        dc.current.brush = *brush;
    } else if (const auto* font = std::get_if<WmfFont>(object)) {
        dc.current.font = *font;
    } else if (const auto* region = std::get_if<WmfRegion>(object)) {
        // Selecting a region makes it the clipping region.
        dc.current.clip =
            changeClip(nullptr, WmfClip::Change::Select, region->rects, {}, dc.current.window);
    }
}

WmfPen Parser::currentPen() const {
    WmfPen pen = dc.current.pen;
    pen.colour = resolved(pen.colourRef);
    return pen;
}

WmfBrush Parser::currentBrush() const {
    WmfBrush brush = dc.current.brush;
    brush.colour = resolved(brush.colourRef);
    return brush;
}

void Parser::figure(quint16 function, ByteReader& in) {
    WmfFigure figure = readFigure(function, in, budget);
    if (figure.path.isEmpty()) {
        return;
    }
    if (!figure.closed) {
        add(WmfShape{std::move(figure.path), currentPen(), std::nullopt});
        return;
    }
    figure.path.setFillRule(dc.current.fillRule);
    add(WmfShape{std::move(figure.path), currentPen(), currentBrush()});
}

void Parser::text(WmfText text) {
    const WmfDcState& state = dc.current;
    text.font = state.font;
    text.colour = resolved(state.textColour);
    text.align = state.textAlign;
    text.charExtra = state.charExtra;
    text.breakExtra =
        state.breakCount > 0 ? static_cast<qreal>(state.breakExtra) / state.breakCount : 0;
    add(std::move(text));
}

void Parser::add(decltype(WmfCommand::body) body) {
    if (picture.commands.size() >= maxCommands) {
        throw WmfLimitError("Metafile has too many records");
    }
    const WmfDcState& state = dc.current;
    if (!picture.readsDestination) {
        picture.readsDestination = readsDestination(body, state.rop2);
    }
    const bool draws = !std::holds_alternative<WmfMoveTo>(body) &&
                       !std::holds_alternative<WmfSavePosition>(body) &&
                       !std::holds_alternative<WmfRestorePosition>(body);
    if (draws && !drawingExtent && !state.window.extent.isNull()) {
        drawingExtent = state.window.extent;
    }
    const WmfBackground background{state.opaqueBackground, resolved(state.backgroundColour)};
    picture.commands.push_back(
        WmfCommand{state.window, background, state.clip, state.rop2, std::move(body)});
}

} // namespace

WmfPicture parseWmf(QByteArrayView file) {
    return Parser(file).run();
}
