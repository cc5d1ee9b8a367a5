/*
 * Draws a push button by hand and turns raw mouse events into clicked(). Two flags, pointerInside
 * and leftHeld, carry the interaction state: the event handlers change them, and paintEvent
 * derives the look from them through isHot and isDown. Pictures take a separate path, in which the
 * setters store source pixmaps and preparePictures turns those into the copies that painting uses.
 * That step runs again on a palette change when no shaded source is set, because the derived copy
 * takes its colours from the palette.
 */
#include "widgets/flat_button.h"

#include "widgets/bevel_frame.h"
#include "widgets/captioned_accessibility.h"
#include "widgets/glyph_images.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int pictureGap = 2;

QPixmap transparentCopy(const QPixmap& source) {
    if (source.isNull()) {
        return source;
    }
    QPixmap result = QPixmap::fromImage(withCornerColourTransparent(source.toImage()));
    // The pixel ratio must survive the trip through QImage, since pictureSize measures the copy in
    // logical pixels.
    result.setDevicePixelRatio(source.devicePixelRatio());
    return result;
}

} // namespace

FlatButton::FlatButton(QWidget* parent) : QWidget(parent) {
    installCaptionedAccessibility();
    setFocusPolicy(Qt::NoFocus);
}

void FlatButton::setCaption(const QString& caption) {
    if (caption == text) {
        return;
    }
    text = caption;
    update();
    notifyCaptionChanged(this);
}

void FlatButton::setBitmap(const QPixmap& bitmap) {
    colourSource = bitmap;
    preparePictures();
}

// A null pixmap brings back the shaded picture derived from the colour one.
void FlatButton::setIbitmap(const QPixmap& ibitmap) {
    shadedSource = ibitmap;
    preparePictures();
}

void FlatButton::setLayout(ButtonLayout layout) {
    if (layout != pictureLayout) {
        pictureLayout = layout;
        update();
    }
}

void FlatButton::setOptions(ButtonOptions options) {
    if (options != buttonOptions) {
        buttonOptions = options;
        update();
    }
}

void FlatButton::setUnselectedFontColor(const QColor& color) {
    if (color != restColour) {
        restColour = color;
        update();
    }
}

QColor FlatButton::fontColor() const {
    return palette().color(QPalette::WindowText);
}

// Sets the colour in the active, inactive and disabled groups alike. The repaint comes from the
// palette change that setPalette triggers, so none is requested here.
void FlatButton::setFontColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

// Has to measure the same way as paintEvent. For example, a 16x16 picture left of a 40x14 caption
// needs 16 + 2 + 40 = 58 by 16, which gives 64x22 with the margin.
QSize FlatButton::sizeHint() const {
    const QSize picture = pictureSize();
    const QSize caption =
        text.isEmpty() ? QSize(0, 0)
                       : QSize(fontMetrics().horizontalAdvance(text), fontMetrics().height());
    const int gap = picture.isEmpty() || caption.isEmpty() ? 0 : pictureGap;
    const QSize contents = pictureLayout == blBitmapLeft
                               ? QSize(picture.width() + gap + caption.width(),
                                       std::max(picture.height(), caption.height()))
                               : QSize(std::max(picture.width(), caption.width()),
                                       picture.height() + gap + caption.height());
    // Room for the frame and the pressed offset on every side.
    return contents + QSize(6, 6);
}

void FlatButton::click() {
    emit clicked();
}

// Rebuilds both prepared pictures from the untouched sources. The colour copy comes first because
// the derived shading skips the pixels already made transparent in it.
void FlatButton::preparePictures() {
    colourPicture = transparentCopy(colourSource);
    if (!shadedSource.isNull()) {
        shadedPicture = transparentCopy(shadedSource);
    } else if (!colourPicture.isNull()) {
        shadedPicture = QPixmap::fromImage(shadedGlyph(colourPicture.toImage(), palette()));
        shadedPicture.setDevicePixelRatio(colourPicture.devicePixelRatio());
    } else {
        shadedPicture = QPixmap();
    }
    update();
}

// The colour picture alone sets the space reserved, so the contents do not shift when painting
// switches between the coloured and the shaded picture. A 32x32 pixmap with a pixel ratio of 2
// counts as 16x16.
QSize FlatButton::pictureSize() const {
    return colourPicture.isNull() ? QSize(0, 0) : colourPicture.deviceIndependentSize().toSize();
}

void FlatButton::setPointerInside(bool inside) {
    if (inside != pointerInside) {
        pointerInside = inside;
        update();
    }
}

void FlatButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const bool down = isDown();
    if (buttonOptions.testFlag(boShowBevel) && isHot()) {
        const QColor highlight = colours.color(QPalette::Light);
        const QColor shadow = colours.color(QPalette::Dark);
        // Swapping the two colours is what turns the raised frame into a sunken one.
        drawBevelRings(painter, rect(), down ? shadow : highlight, down ? highlight : shadow, 1);
    }
    const int offset = down ? 1 : 0;

    // A disabled button is never hot, so with boMonoDisplay it shows the shaded picture even under
    // the mouse.
    const bool shaded = buttonOptions.testFlag(boMonoDisplay) && !isHot();
    const QPixmap& picture = shaded ? shadedPicture : colourPicture;
    const QSize pictureArea = pictureSize();
    const bool hasCaption = !text.isEmpty();
    const QSize captionArea =
        hasCaption ? QSize(fontMetrics().horizontalAdvance(text), fontMetrics().height())
                   : QSize(0, 0);
    const int gap = pictureArea.isEmpty() || !hasCaption ? 0 : pictureGap;

    QPoint picturePos;
    QPoint captionPos;
    if (pictureLayout == blBitmapLeft) {
        // Picture, gap and caption are centred as one block: 58 pixels of contents in a width of
        // 100 start at 21, and the caption after a 16-pixel picture starts at 39.
        const int left = (width() - (pictureArea.width() + gap + captionArea.width())) / 2;
        picturePos = QPoint(left, (height() - pictureArea.height()) / 2);
        captionPos =
            QPoint(left + pictureArea.width() + gap, (height() - captionArea.height()) / 2);
    } else {
        const int top = (height() - (pictureArea.height() + gap + captionArea.height())) / 2;
        picturePos = QPoint((width() - pictureArea.width()) / 2, top);
        captionPos = QPoint((width() - captionArea.width()) / 2, top + pictureArea.height() + gap);
    }

    if (!picture.isNull()) {
        // Unsmoothed, so a scaled-up picture keeps its hard pixel edges.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawPixmap(picturePos + QPoint(offset, offset), picture);
    }
    if (hasCaption) {
        // The disabled test comes first because isHot is also false for a disabled button, which
        // would otherwise get the rest colour.
        painter.setPen(!isEnabled() ? colours.color(QPalette::Disabled, QPalette::WindowText)
                       : isHot()    ? colours.color(QPalette::WindowText)
                                    : restColour);
        painter.drawText(QRect(captionPos + QPoint(offset, offset), captionArea),
                         Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop, text);
    }
}

void FlatButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    leftHeld = true;
    pointerInside = rect().contains(event->position().toPoint());
    // Repaints directly rather than through setPointerInside, which does nothing when the pointer
    // was already inside, as it usually is on a press.
    update();
}

void FlatButton::mouseMoveEvent(QMouseEvent* event) {
    // Drags with another button are ignored; hovering is tracked by the enter and leave events.
    if (leftHeld) {
        setPointerInside(rect().contains(event->position().toPoint()));
    }
}

void FlatButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !leftHeld) {
        event->ignore();
        return;
    }
    // The state is settled before the signal goes out, so a handler that asks isDown gets false.
    leftHeld = false;
    pointerInside = rect().contains(event->position().toPoint());
    update();
    // The handler may open a modal window; the button already shows it is released.
    if (pointerInside) {
        emit clicked();
    }
}

void FlatButton::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setPointerInside(true);
}

void FlatButton::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // While the left button is held the pointer is followed by the move events.
    if (!leftHeld) {
        setPointerInside(false);
    }
}

// Forgets the hover and the press, so a button hidden in mid-click does not come back looking hot
// or pressed.
void FlatButton::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    leftHeld = false;
    pointerInside = false;
}

void FlatButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // Drops the press so that enabling the button again does not show it held down.
        // pointerInside can stay, since isHot also checks isEnabled.
        leftHeld = false;
    } else if (event->type() == QEvent::PaletteChange && shadedSource.isNull()) {
        // A derived shaded picture uses the palette's highlight and shadow.
        preparePictures();
    }
}
