#include "pictures/metafile/wmf_text_painter.h"

#include "pictures/metafile/wmf_charsets.h"
#include "pictures/metafile/wmf_records.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

// Larger glyphs than this only cost time: they cannot fit a picture within the limits.
constexpr qreal maxPixelSize = 20000;
// How far glyphs may be drawn out of their proportions through the glyph cache.
constexpr qreal maxGlyphStretch = 8;
// The height GDI gives a font that asks for none, in logical units.
constexpr int defaultHeight = 12;

QFont::StyleHint styleHintFor(quint8 pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
    case 0x10:
        return QFont::Serif;
    case 0x20:
        return QFont::SansSerif;
    case 0x30:
        return QFont::Monospace;
    case 0x40:
        return QFont::Cursive;
    case 0x50:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
}

// The average character width as GDI takes it from a font (the weighted average of the
// lower-case letters and the space that TrueType fonts record); Qt's averageCharWidth()
// is a plain average over all glyphs in newer fonts, wider than what writers measured.
qreal averageCharacterWidth(const QFontMetricsF& metrics) {
    static constexpr int weights[] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                      56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
    qreal sum = 166 * metrics.horizontalAdvance(QLatin1Char(' '));
    for (int letter = 0; letter < 26; ++letter) {
        sum += weights[letter] *
               metrics.horizontalAdvance(QLatin1Char(static_cast<char>('a' + letter)));
    }
    return sum / 1000;
}

int pixelSizeOf(qreal size) {
    return static_cast<int>(std::lround(std::clamp(size, 1.0, maxPixelSize)));
}

} // namespace

QFont deviceFont(const WmfFont& font, qreal scaleY) {
    QFont result;
    // Symbol text is already Unicode; the Symbol font itself, where the system has one,
    // holds its glyphs under its own codes, so a serif face with those characters draws it.
    const bool symbol = font.charset == SymbolCharset;
    if (!font.face.isEmpty() && !symbol) {
        result.setFamily(font.face);
    }
    result.setStyleHint(symbol ? QFont::Serif : styleHintFor(font.pitchAndFamily));
    if (symbol) {
        result.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("serif")});
    }
    const int weight = font.weight == 0 ? 400 : font.weight;
    result.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    const qreal height = (font.height == 0 ? defaultHeight : std::abs(font.height)) * scaleY;
    result.setPixelSize(pixelSizeOf(height));
    if (font.height > 0) {
        // A positive height is the whole cell, internal leading included.
        const qreal cell = QFontMetricsF(result).height();
        if (cell > 0) {
            result.setPixelSize(pixelSizeOf(height * height / cell));
        }
    }
    if (font.width > 0) {
        // A width narrows or widens the glyphs to that average character width, measured
        // here in the vertical scale because the painter adds the horizontal stretch.
        const qreal average = averageCharacterWidth(QFontMetricsF(result));
        if (average > 0) {
            const qreal stretch = 100 * font.width * scaleY / average;
            result.setStretch(static_cast<int>(std::lround(std::clamp(stretch, 1.0, 4000.0))));
        }
    }
    return result;
}

namespace {

// The text laid out in font pixels, before the stretch turns them into device pixels.
struct TextLayout {
    // The distance from each character to the next: the record's own, or the font's
    // advances with SetTextCharExtra's and SetTextJustification's space; empty when the
    // font lays the string out alone.
    std::vector<qreal> steps;
    qreal width = 0;
    // Where the first character's baseline starts, from the reference point.
    QPointF start;
};

std::vector<qreal> characterSteps(const WmfText& text, const QFontMetricsF& metrics, qreal scaleY) {
    std::vector<qreal> steps;
    if (!text.advances.empty()) {
        for (int advance : text.advances) {
            steps.push_back(advance * scaleY);
        }
    } else if (text.charExtra != 0 || text.breakExtra != 0) {
        for (const QChar character : text.text) {
            const qreal extra = text.charExtra + (character == u' ' ? text.breakExtra : 0);
            steps.push_back(metrics.horizontalAdvance(character) + extra * scaleY);
        }
    }
    return steps;
}

// The reference point is the left, centre or right end of the text, and its top, baseline
// or bottom.
TextLayout layOut(const WmfText& text, const QFontMetricsF& metrics, qreal scaleY) {
    TextLayout layout;
    layout.steps = characterSteps(text, metrics, scaleY);
    if (layout.steps.empty()) {
        layout.width = metrics.horizontalAdvance(text.text);
    } else {
        for (qreal step : layout.steps) {
            layout.width += step;
        }
    }
    const int horizontal = text.align & wmf::TaHorizontalMask;
    layout.start.setX(horizontal == wmf::TaCenter  ? -layout.width / 2
                      : horizontal == wmf::TaRight ? -layout.width
                                                   : 0);
    const int vertical = text.align & wmf::TaVerticalMask;
    layout.start.setY(vertical == wmf::TaBaseline ? 0
                      : vertical == wmf::TaBottom ? -metrics.descent()
                                                  : metrics.ascent());
    return layout;
}

// ExtTextOut's opaque rectangle and clip rectangle, given in logical units.
void fillAndClipRectangles(QPainter& painter, const QTransform& logicalToDevice,
                           const WmfText& text, const WmfBackground& background) {
    if (text.opaqueRect) {
        painter.fillRect(logicalToDevice.mapRect(*text.opaqueRect),
                         QColor::fromRgb(background.colour));
    }
    if (text.clipRect) {
        painter.setClipRect(logicalToDevice.mapRect(*text.clipRect), Qt::IntersectClip);
    }
}

// Glyphs stretched far out of their proportions (a stretched font in a squeezed window)
// are filled as outlines: Qt's glyph cache renders them as bitmaps, which FreeType fails to
// make at such shapes.
bool drawsOutlines(const QFont& font, qreal stretch) {
    const qreal fontStretch = font.stretch() > 0 ? font.stretch() / 100.0 : 1.0;
    const qreal shape = stretch * fontStretch;
    return shape > maxGlyphStretch || shape < 1 / maxGlyphStretch;
}

void drawGlyphs(QPainter& painter, const QFont& font, QRgb colour, bool outlines, QPointF at,
                const QString& glyphs) {
    if (!outlines) {
        painter.drawText(at, glyphs);
        return;
    }
    QPainterPath path;
    path.addText(at, font, glyphs);
    painter.fillPath(path, QColor::fromRgb(colour));
    // Squeezed that far, stems (or bars) come out thinner than a pixel and fade away; a
    // hairline along the outline keeps each one at least a pixel wide, as the hinted glyphs
    // of a narrow font are.
    painter.strokePath(path, QPen(QColor::fromRgb(colour), 0));
}

// The glyphs at their places, on a painter whose origin is the reference point and whose
// x axis runs along the baseline in font pixels.
void drawText(QPainter& painter, const QFont& font, const WmfText& text, const TextLayout& layout,
              bool outlines, qreal scaleY) {
    if (layout.steps.empty()) {
        drawGlyphs(painter, font, text.colour, outlines, layout.start, text.text);
        return;
    }
    // Each character at its own place: the distances are in logical units, and a positive
    // vertical one moves the next character up, along the font's ascent.
    QPointF at = layout.start;
    const auto count = std::min(text.text.size(), static_cast<qsizetype>(layout.steps.size()));
    for (qsizetype i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        drawGlyphs(painter, font, text.colour, outlines, at, QString(text.text[i]));
        at.rx() += layout.steps[index];
        if (index < text.verticalAdvances.size()) {
            at.ry() -= text.verticalAdvances[index] * scaleY;
        }
    }
}

// With TA_UPDATECP the position moves along the baseline to the far end of the text (it
// stays for centred text) and, with ETO_PDY, up by the vertical distances, measured back in
// logical units.
void moveCurrentPosition(QPointF& currentPosition, const QTransform& logicalToDevice,
                         const WmfText& text, qreal width, qreal stretch, qreal scaleY) {
    const int horizontal = text.align & wmf::TaHorizontalMask;
    if (horizontal == wmf::TaCenter) {
        return;
    }
    const qreal deviceWidth = width * stretch * (horizontal == wmf::TaRight ? -1 : 1);
    qreal rise = 0;
    for (int distance : text.verticalAdvances) {
        rise += distance * scaleY;
    }
    const qreal radians = text.font.escapement / 10.0 * std::numbers::pi / 180;
    const qreal cosine = std::cos(radians);
    const qreal sine = std::sin(radians);
    currentPosition += QPointF((deviceWidth * cosine - rise * sine) / logicalToDevice.m11(),
                               (-deviceWidth * sine - rise * cosine) / logicalToDevice.m22());
}

} // namespace

void paintText(QPainter& painter, const QTransform& logicalToDevice, const WmfText& text,
               const WmfBackground& background, QPointF& currentPosition) {
    const qreal scaleX = std::abs(logicalToDevice.m11());
    const qreal scaleY = std::abs(logicalToDevice.m22());
    if (scaleX == 0 || scaleY == 0 || !std::isfinite(scaleX) || !std::isfinite(scaleY)) {
        return;
    }
    const QTransform device = painter.transform();
    painter.save();
    fillAndClipRectangles(painter, logicalToDevice, text, background);

    const bool updatesPosition = (text.align & wmf::TaUpdateCp) != 0;
    const QPointF origin = logicalToDevice.map(updatesPosition ? currentPosition : text.origin);
    const QFont font = deviceFont(text.font, scaleY);
    const QFontMetricsF metrics(font);
    const TextLayout layout = layOut(text, metrics, scaleY);
    // Glyphs are laid out in font pixels; the stretch turns them into device pixels.
    const qreal stretch = scaleX / scaleY;

    // From here the painter draws from the reference point along the baseline, turned by
    // the escapement and stretched, glyphs upright whatever the mapping's signs.
    painter.setTransform(device);
    painter.translate(origin);
    painter.rotate(-text.font.escapement / 10.0);
    painter.scale(stretch, 1);
    if (background.opaque) {
        painter.fillRect(QRectF(layout.start.x(), layout.start.y() - metrics.ascent(), layout.width,
                                metrics.height()),
                         QColor::fromRgb(background.colour));
    }
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(text.colour));
    painter.setBackgroundMode(Qt::TransparentMode);
    drawText(painter, font, text, layout, drawsOutlines(font, stretch), scaleY);
    painter.restore();

    if (updatesPosition) {
        moveCurrentPosition(currentPosition, logicalToDevice, text, layout.width, stretch, scaleY);
    }
}
