/*
 * Shapes a caption once as a single unwrapped line and then serves any beginning of it from the
 * stored glyphs. A successful prepare must come before draw and inkColumns, which use the layout
 * without checking for it; covers tells whether the stored layout fits a caption and font.
 */
#include "widgets/caption_layout.h"

#include <QGlyphRun>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The widest line a single-line text is laid out in, as QPainter::drawText does.
constexpr qreal kUnlimitedLineWidth = 0x01000000;

bool hasControlCharacters(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

qsizetype glyphCount(const QList<QGlyphRun>& runs) {
    qsizetype count = 0;
    for (const QGlyphRun& run : runs) {
        count += run.glyphIndexes().size();
    }
    return count;
}

} // namespace

// Starts by clearing, so a refused caption also drops the one laid out before, and the members are
// filled only after every check has passed.
bool CaptionLayout::prepare(const QString& caption, const QFont& captionFont,
                            const QPaintDevice* device) {
    clear();
    if (caption.isEmpty() || hasControlCharacters(caption)) {
        return false;
    }
    auto laidOut = std::make_unique<QTextLayout>(caption, captionFont, device);
    QTextOption option;
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(Qt::LeftToRight);
    laidOut->setTextOption(option);
    // Keeps the shaped glyphs after endLayout, so that later glyphRuns calls need not shape the
    // text again.
    laidOut->setCacheEnabled(true);
    laidOut->beginLayout();
    QTextLine line = laidOut->createLine();
    line.setLineWidth(kUnlimitedLineWidth);
    laidOut->endLayout();
    // One glyph per character, left to right: a beginning then draws as it would alone.
    if (glyphCount(laidOut->glyphRuns()) != caption.size() || caption.isRightToLeft()) {
        return false;
    }
    text = caption;
    font = captionFont;
    layout = std::move(laidOut);
    return true;
}

void CaptionLayout::clear() {
    layout.reset();
    text.clear();
}

// An empty caption is covered by any stored text in the same font; draw then returns at once.
bool CaptionLayout::covers(const QString& caption, const QFont& captionFont) const {
    return layout != nullptr && text.startsWith(caption) && font == captionFont;
}

void CaptionLayout::draw(QPainter& painter, const QPointF& origin, int length, qreal left,
                         qreal right) const {
    if (length <= 0) {
        return;
    }
    // A glyph's ink reaches beyond its own cell by less than a line's height.
    const QTextLine line = layout->lineAt(0);
    const qreal reach = line.height();
    // Widened by one character on each side because xToCursor rounds to a cursor position, then
    // held within [0, length).
    const int first = std::max(0, line.xToCursor(left - reach) - 1);
    const int last = std::min(length, line.xToCursor(right + reach) + 1);
    if (first >= last) {
        return;
    }
    for (const QGlyphRun& run : layout->glyphRuns(first, last - first)) {
        painter.drawGlyphRun(origin, run);
    }
}

std::pair<int, int> CaptionLayout::inkColumns(int from, int length) const {
    const QTextLine line = layout->lineAt(0);
    qreal left = line.cursorToX(from);
    qreal right = line.cursorToX(from + length);
    // Cursor positions bound only the cells; slanted or overhanging glyphs can have ink outside
    // them.
    for (const QGlyphRun& run : layout->glyphRuns(from, length)) {
        const QRectF ink = run.boundingRect();
        left = std::min(left, ink.left());
        right = std::max(right, ink.right());
    }
    return {static_cast<int>(std::floor(left)) - 1, static_cast<int>(std::ceil(right)) + 1};
}
