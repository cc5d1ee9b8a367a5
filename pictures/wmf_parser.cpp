/*
 * Turns the bytes of a metafile into a list of drawing commands in one pass. run() reads the
 * headers, then readRecords() cuts the rest into records and hands them to record(), which changes
 * the drawing state or the object table, or adds a command. Commands get copies of the window,
 * background, pen, brush and font in force, so later records cannot alter earlier commands. State,
 * objects and budget carry over from record to record, so the records must be handled in file
 * order.
 */
#include "pictures/wmf_parser.h"

#include "pictures/byte_reader.h"
#include "pictures/picture_limits.h"
#include "pictures/picture_load_error.h"
#include "pictures/wmf_bitmap_records.h"
#include "pictures/wmf_budget.h"
#include "pictures/wmf_figure_records.h"
#include "pictures/wmf_object_records.h"
#include "pictures/wmf_records.h"
#include "pictures/wmf_state.h"
#include "pictures/wmf_text_records.h"

#include <cmath>

namespace {

constexpr std::size_t maxCommands = 1'000'000;
constexpr int screenDpi = 96;
// In 16-bit words, so 18 bytes: readHeaders() reads the first four and skips the other fourteen.
constexpr quint16 metafileHeaderWords = 9;

class Parser {
public:
    explicit Parser(QByteArrayView bytes) : file(bytes) {}
    WmfPicture run();

private:
    void readHeaders(ByteReader& in);
    void readRecords(ByteReader& in);
    void record(quint16 function, QByteArrayView params);
    void stateRecord(quint16 function, ByteReader& in);
    void createObject(quint16 function, QByteArrayView params);
    void selectObject(std::size_t index);
    void figure(quint16 function, ByteReader& in);
    void text(WmfText text);
    void add(decltype(WmfCommand::body) body);

    QByteArrayView file;
    WmfPicture picture;
    WmfDcStack dc;
    WmfObjectTable objects;
    // One budget for the whole file, so that many small bitmaps or figures count together like one
    // large one.
    WmfBudget budget;
    // Set when the placeable header has given the picture's size and the starting window;
    // otherwise run() needs firstExtent for the size.
    bool placeable = false;
    // The first extent accepted from a SetWindowExt record, signs included. Later ones change the
    // mapping of the commands after them but not the picture's size.
    std::optional<QSizeF> firstExtent;
};

WmfPicture Parser::run() {
    ByteReader in(file);
    readHeaders(in);
    readRecords(in);
    if (!placeable) {
        // Without the placeable header the picture is as large as the logical window
        // the file sets up, one logical unit to a pixel.
        if (!firstExtent) {
            throw PictureLoadError("Metafile sets no window extent");
        }
        // An extent may be negative to flip an axis, so the size takes its magnitude: 640 by -480
        // gives 640 x 480 pixels.
        const auto width = static_cast<qint64>(std::abs(firstExtent->width()));
        const auto height = static_cast<qint64>(std::abs(firstExtent->height()));
        picture_limits::checkImageSize(width, height);
        picture.naturalSize = QSize(static_cast<int>(width), static_cast<int>(height));
        for (WmfCommand& command : picture.commands) {
            if (command.window.extent.isNull()) {
                command.window.extent = QSizeF(picture.naturalSize);
            }
        }
    }
    // A member is not moved implicitly on return, so without std::move the whole command list
    // would be copied. It leaves the parser without its picture, so run() serves once.
    return std::move(picture);
}

void Parser::readHeaders(ByteReader& in) {
    // Looks at the key through a reader of its own, so that in still stands at the first byte when
    // there is no placeable header.
    if (file.size() >= 4 && ByteReader(file).u32() == wmf::placeableKey) {
        placeable = true;
        in.skip(6); // key and handle
        const int left = in.i16();
        const int top = in.i16();
        const int right = in.i16();
        const int bottom = in.i16();
        const int unitsPerInch = in.u16();
        in.skip(6); // reserved and checksum, which writers often get wrong
        // Checked here because both sizes below are divided by it.
        if (unitsPerInch == 0) {
            throw PictureLoadError("Metafile has no units per inch");
        }
        // From logical units through inches to pixels: 2880 units at 1440 per inch are 2 inches,
        // or 192 pixels at 96 dpi.
        const auto width =
            std::llround(std::abs(right - left) * static_cast<double>(screenDpi) / unitsPerInch);
        const auto height =
            std::llround(std::abs(bottom - top) * static_cast<double>(screenDpi) / unitsPerInch);
        picture_limits::checkImageSize(width, height);
        picture.naturalSize = QSize(static_cast<int>(width), static_cast<int>(height));
        // Keeps the signs, so a box whose right lies below its left still maps left to the
        // target's left edge. The size check above has already refused a side of zero, by which
        // the replay would divide.
        dc.current.window = {QPointF(left, top), QSizeF(right - left, bottom - top)};
    }
    const quint16 type = in.u16();
    const quint16 headerWords = in.u16();
    // Reached at byte 0 without the placeable header and at byte 22 with it; both kinds of file
    // share this header.
    if ((type != 1 && type != 2) || headerWords != metafileHeaderWords) {
        throw PictureLoadError("Not a metafile");
    }
    in.skip(metafileHeaderWords * 2 - 4); // version, size, object count, largest record
}

void Parser::readRecords(ByteReader& in) {
    // A file that stops without its end-of-file record ends there.
    while (!in.atEnd()) {
        // Six bytes hold the 32-bit size and the 16-bit function number that start a record.
        if (in.remaining() < 6) {
            throw PictureLoadError("Metafile record header ends early");
        }
        const quint32 words = in.u32();
        const quint16 function = in.u16();
        // The size counts the record's own three header words, so a smaller one would make
        // paramBytes negative.
        if (words < 3) {
            throw PictureLoadError("Metafile record too short");
        }
        // Widened before doubling, as a 32-bit size near its maximum would wrap around. A record
        // of 5 words has (5 - 3) * 2 = 4 bytes of parameters.
        const qint64 paramBytes = (static_cast<qint64>(words) - 3) * 2;
        if (paramBytes > in.remaining()) {
            throw PictureLoadError("Metafile record reaches past the file");
        }
        // Taking the whole block moves in to the next record however much of it the handler reads,
        // which is what lets unknown records be passed over.
        const QByteArrayView params = in.take(static_cast<qsizetype>(paramBytes));
        // Bytes after the end-of-file record are ignored.
        if (function == wmf::Eof) {
            return;
        }
        record(function, params);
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
        // Selecting copies the object into the state, so deleting one that is selected leaves the
        // current pen, brush or font as it is.
        objects.remove(in.u16());
        return;
    case wmf::MoveTo:
        add(WmfMoveTo{readPoint(in)});
        return;
    case wmf::LineTo:
        // Only the end point is stored; the line starts at the current position, which the replay
        // keeps.
        add(WmfLineTo{readPoint(in), dc.current.pen});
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
        text(readTextOut(in));
        return;
    case wmf::ExtTextOut:
        text(readExtTextOut(in));
        return;
    case wmf::StretchDib:
    case wmf::DibStretchBlt:
    case wmf::DibBitBlt:
    case wmf::PatBlt:
        // A blit that draws nothing comes back as monostate. The body of a command has no such
        // alternative, so that case must be left out at compile time.
        std::visit(
            [this](auto&& blit) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(blit)>, std::monostate>) {
                    add(std::move(blit));
                }
            },
            readBlit(function, params, dc.current.brush, budget));
        return;
    default:
        stateRecord(function, in);
        return;
    }
}

void Parser::stateRecord(quint16 function, ByteReader& in) {
    WmfDcState& state = dc.current;
    switch (function) {
    case wmf::SetWindowOrg:
        state.window.origin = readPoint(in);
        return;
    case wmf::SetWindowExt: {
        const QPointF extent = readPoint(in);
        // GDI refuses an extent of zero; the window stays as it was.
        if (extent.x() == 0 || extent.y() == 0) {
            return;
        }
        state.window.extent = QSizeF(extent.x(), extent.y());
        if (!firstExtent) {
            firstExtent = state.window.extent;
        }
        return;
    }
    case wmf::SetTextColor:
        state.textColour = readColourRef(in);
        return;
    case wmf::SetBkColor:
        state.background.colour = readColourRef(in);
        return;
    case wmf::SetBkMode: {
        const int mode = in.u16();
        // Any other value leaves the mode as it was.
        if (mode == wmf::Transparent || mode == wmf::Opaque) {
            state.background.opaque = mode == wmf::Opaque;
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
    case wmf::SaveDc:
        // The command is added only when save() succeeds, to keep the replay's saved positions in
        // step with this stack.
        if (dc.save()) {
            add(WmfSavePosition{});
        }
        return;
    case wmf::RestoreDc:
        // The command carries the depth that restore() returns, not the number in the record, so
        // the replay can use it directly as an index into its saved positions.
        if (const auto depth = dc.restore(in.i16())) {
            add(WmfRestorePosition{*depth});
        }
        return;
    default:
        // Mapping mode, viewport, raster operation, stretch mode and the records this
        // player does not know: the target rectangle alone decides the mapping.
        return;
    }
}

void Parser::createObject(quint16 function, QByteArrayView params) {
    ByteReader in(params);
    // Kinds that cannot be drawn with are still added in this form: later records name objects by
    // index, and a missing entry would shift the ones after it.
    WmfObject object = WmfOtherObject{};
    if (function == wmf::CreatePenIndirect) {
        object = readPen(in);
    } else if (function == wmf::CreateBrushIndirect) {
        object = readBrush(in);
    } else if (function == wmf::CreateFontIndirect) {
        object = readFont(in);
    } else if (function == wmf::DibCreatePatternBrush) {
        const int style = in.u16();
        const int usage = in.u16();
        // Colours given as palette indices need a palette this player does not keep, so
        // such an object only holds its slot. A BS_PATTERN brush always has RGB colours.
        if (style == wmf::BsPattern || usage != wmf::dibPaletteColours) {
            WmfBrush brush;
            brush.style = wmf::BsPattern;
            // The bitmap starts after the style and usage words, at position 4, and runs to the
            // end of the parameters.
            brush.pattern = decodeEmbeddedDib(params.sliced(in.position()), budget);
            object = brush;
        }
    }
    objects.add(std::move(object));
}

void Parser::selectObject(std::size_t index) {
    // Selecting a free or missing slot fails in GDI and leaves the selection unchanged.
    const WmfObject* object = objects.find(index);
    if (!object) {
        return;
    }
    // The object is copied, so the slot may be deleted or reused afterwards. A WmfOtherObject
    // matches none of these types and changes nothing.
    if (const auto* pen = std::get_if<WmfPen>(object)) {
        dc.current.pen = *pen;
    } else if (const auto* brush = std::get_if<WmfBrush>(object)) {
        dc.current.brush = *brush;
    } else if (const auto* font = std::get_if<WmfFont>(object)) {
        dc.current.font = *font;
    }
}

void Parser::figure(quint16 function, ByteReader& in) {
    WmfFigure figure = readFigure(function, in, budget);
    if (figure.path.isEmpty()) {
        return;
    }
    if (!figure.closed) {
        add(WmfShape{std::move(figure.path), dc.current.pen, std::nullopt});
        return;
    }
    // The fill rule travels inside the path, as the command has no field for it. Open figures have
    // returned above: they are not filled and need none.
    figure.path.setFillRule(dc.current.fillRule);
    add(WmfShape{std::move(figure.path), dc.current.pen, dc.current.brush});
}

// The record readers fill in only what the record itself holds; font, colour and alignment come
// from the state at this moment.
void Parser::text(WmfText text) {
    text.font = dc.current.font;
    text.colour = dc.current.textColour;
    text.align = dc.current.textAlign;
    add(std::move(text));
}

void Parser::add(decltype(WmfCommand::body) body) {
    // Checked before appending, so the list holds at most maxCommands entries.
    if (picture.commands.size() >= maxCommands) {
        throw PictureLoadError("Metafile has too many records");
    }
    picture.commands.push_back(
        WmfCommand{dc.current.window, dc.current.background, std::move(body)});
}

} // namespace

// Each call has its own Parser, so objects, state and budget start afresh for every file.
WmfPicture parseWmf(QByteArrayView file) {
    return Parser(file).run();
}
