#include "widgets/image_control.h"

#include "widgets/image_placement.h"

#include <QPainter>

#include <exception>

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {}

void ImageControl::setGraphic(std::shared_ptr<const Graphic> graphic) {
    if (graphic == picture) {
        return;
    }
    picture = std::move(graphic);
    cache = QPixmap();
    invalidate();
}

void ImageControl::setCenter(bool on) {
    if (on != centred) {
        centred = on;
        invalidate();
    }
}

void ImageControl::setStretch(bool on) {
    if (on != stretched) {
        stretched = on;
        invalidate();
    }
}

void ImageControl::invalidate() {
    // The old rendering stays until the new one is made: it is what the control shows
    // when its picture can no longer be drawn again (see GraphicUnavailable).
    cacheValid = false;
    update();
}

void ImageControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    invalidate();
}

void ImageControl::render(qreal pixelRatio) {
    cacheValid = true;
    QPixmap previous;
    previous.swap(cache);
    if (!picture || width() <= 0 || height() <= 0) {
        return;
    }
    QPixmap pixmap(size() * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setClipRect(rect());
        const QRect place = placeGraphic(size(), picture->naturalSize(), centred, stretched);
        try {
            picture->draw(painter, QRectF(place));
        } catch (const GraphicUnavailable& gone) {
            // Released and not to be had again: the last rendering goes on showing.
            qWarning("Picture could not be drawn again: %s", gone.what());
            painter.end();
            cache = previous;
            return;
        } catch (const std::exception& error) {
            // A picture that fails while drawing leaves the control blank rather than
            // letting the failure escape a paint event.
            qWarning("Picture could not be drawn: %s", error.what());
            painter.end();
            pixmap.fill(Qt::transparent);
        }
    }
    cache = pixmap;
    // Only this rendering is kept of a picture larger than the control.
    const QSize natural = picture->naturalSize();
    if (qint64(natural.width()) * natural.height() > qint64(width()) * height()) {
        picture->releaseDecoded();
    }
}

void ImageControl::paintEvent(QPaintEvent* /*event*/) {
    const qreal pixelRatio = devicePixelRatioF();
    if (!cacheValid || (!cache.isNull() && cache.devicePixelRatio() != pixelRatio)) {
        render(pixelRatio);
    }
    if (!cache.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, cache);
    }
}
