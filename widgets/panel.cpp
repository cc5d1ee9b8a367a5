/*
 * Paints a framed one-line caption and keeps the contents margins equal to the frame it paints.
 * Setters ignore an unchanged value; those that alter the frame go through frameChanged(), the
 * others only ask for a repaint. A caption that extends the old one inside a prepared layout takes
 * a short path: setCaption() invalidates just the added columns, and paintEvent() draws from that
 * same layout. Both find the line with captionLine(), so the margins and the painted frame must
 * agree.
 */
#include "widgets/panel.h"

#include "widgets/bevel_frame.h"
#include "widgets/captioned_accessibility.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace {

// Returns the area left inside the bevel. Lowered is Raised with the two colours swapped; NoBevel
// takes no width, just as frameChanged() counts none for it.
QRect drawBevel(QPainter& painter, const QRect& rect, Panel::BevelCut cut, int width,
                const QPalette& palette) {
    if (cut == Panel::BevelCut::NoBevel) {
        return rect;
    }
    const QColor highlight = palette.color(QPalette::Light);
    const QColor shadow = palette.color(QPalette::Dark);
    return cut == Panel::BevelCut::Raised ? drawBevelRings(painter, rect, highlight, shadow, width)
                                          : drawBevelRings(painter, rect, shadow, highlight, width);
}

} // namespace

Panel::Panel(QWidget* parent) : QWidget(parent) {
    installCaptionedAccessibility();
    // Qt no longer erases the background before a paint, so paintEvent() must fill the whole panel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    frameChanged();
}

void Panel::setCaption(const QString& caption) {
    if (caption == text) {
        return;
    }
    // Only left-aligned text keeps its old characters in place as it grows; centred or
    // right-aligned text shifts with each one. Going from "12" to "123" gives from = 2 and one new
    // character.
    const bool grows = caption.size() > text.size() && caption.startsWith(text) &&
                       textAlignment == TextAlignment::Left && grownText.covers(caption, font());
    const int from = static_cast<int>(text.size());
    text = caption;
    if (grows) {
        // Only the new characters' ink changes; the caption is clipped to the frame.
        const QRect line = captionLine(contentsRect());
        const auto [left, right] =
            grownText.inkColumns(from, static_cast<int>(caption.size()) - from);
        update(QRect(line.x() + left, line.y(), right - left, line.height()) & contentsRect());
    } else {
        update();
    }
    if (announceCaption) {
        notifyCaptionChanged(this);
    }
}

void Panel::prepareCaption(const QString& fullText) {
    if (fullText.isEmpty()) {
        grownText.clear();
    } else if (fullText != grownText.laidOutText() || !grownText.covers(fullText, font())) {
        // Laying out again is skipped while the same text is held and still matches the font.
        grownText.prepare(fullText, font(), this);
    }
}

void Panel::changeEvent(QEvent* event) {
    // A layout made in another font no longer matches what the panel draws.
    if (event->type() == QEvent::FontChange) {
        grownText.clear();
    }
    QWidget::changeEvent(event);
}

QRect Panel::captionLine(const QRect& area) const {
    // One line, centred on the height of a line of the font.
    const int lineHeight = fontMetrics().height();
    return {area.x(), area.y() + (area.height() - lineHeight) / 2, area.width(), lineHeight};
}

void Panel::setAlignment(TextAlignment alignment) {
    if (alignment != textAlignment) {
        textAlignment = alignment;
        update();
    }
}

void Panel::setBevelOuter(BevelCut cut) {
    if (cut != outer) {
        outer = cut;
        frameChanged();
    }
}

void Panel::setBevelInner(BevelCut cut) {
    if (cut != inner) {
        inner = cut;
        frameChanged();
    }
}

void Panel::setBevelWidth(int width) {
    width = std::max(width, 1);
    if (width != bevel) {
        bevel = width;
        frameChanged();
    }
}

void Panel::setBorderWidth(int width) {
    width = std::max(width, 0);
    if (width != border) {
        border = width;
        frameChanged();
    }
}

QColor Panel::fontColor() const {
    return palette().color(QPalette::WindowText);
}

void Panel::setFontColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void Panel::frameChanged() {
    // With a border of 3, a bevel width of 2 and both bevels on, the inset is 3 + 2 + 2 = 7 on
    // each side.
    const int inset = border + (outer != BevelCut::NoBevel ? bevel : 0) +
                      (inner != BevelCut::NoBevel ? bevel : 0);
    // Changing the margins moves the aligned children inside the new frame.
    setContentsMargins(inset, inset, inset, inset);
    update();
}

void Panel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const QColor face = colours.color(QPalette::Button);
    painter.fillRect(rect(), face);

    QRect area = drawBevel(painter, rect(), outer, bevel, colours);
    // Both ring colours are the face colour, so the border shows as plain face and only moves the
    // inner bevel inwards.
    area = drawBevelRings(painter, area, face, face, border);
    area = drawBevel(painter, area, inner, bevel, colours);
    if (text.isEmpty() || area.isEmpty()) {
        return;
    }

    // One line, cut at the inner edges.
    const QRect line = captionLine(area);
    painter.setClipRect(area);
    painter.setPen(colours.color(QPalette::WindowText));
    if (textAlignment == TextAlignment::Left && grownText.covers(text, font())) {
        // Drawn from the prepared layout as drawText would draw it, clipped to the line.
        painter.setClipRect(line, Qt::IntersectClip);
        const QRect dirty = event->rect();
        // The columns count from the line's left edge and the end is exclusive, hence the + 1:
        // QRect::right() is the last column inside.
        grownText.draw(painter, line.topLeft(), static_cast<int>(text.size()),
                       dirty.left() - line.left(), dirty.right() + 1 - line.left());
        return;
    }
    const Qt::Alignment horizontal = textAlignment == TextAlignment::Left    ? Qt::AlignLeft
                                     : textAlignment == TextAlignment::Right ? Qt::AlignRight
                                                                             : Qt::AlignHCenter;
    painter.drawText(line, Qt::TextSingleLine | Qt::TextExpandTabs | horizontal | Qt::AlignTop,
                     text);
}

void Panel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}
