/*
 * Draws a graphic on a white canvas and checks the pixels: render makes the image, inkBounds boxes
 * in what is not white, and near compares colours channel by channel. White painted by the graphic
 * itself counts as background.
 */
#include "tests/gui/pictures/render_helpers.h"

#include <QPainter>

#include <cstdlib>

QImage render(const Graphic& graphic, QSize canvas, QRectF target) {
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    graphic.draw(painter, target.isEmpty() ? QRectF(QPointF(0, 0), QSizeF(canvas)) : target);
    painter.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

QRect inkBounds(const QImage& image, QRect within) {
    const QRect area = within.isEmpty() ? image.rect() : within & image.rect();
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                // Pixels at (2, 3) and (5, 4) give a box at (2, 3), 4 wide and 2 high.
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

bool near(QRgb actual, QRgb expected, int tolerance) {
    return std::abs(qRed(actual) - qRed(expected)) <= tolerance &&
           std::abs(qGreen(actual) - qGreen(expected)) <= tolerance &&
           std::abs(qBlue(actual) - qBlue(expected)) <= tolerance;
}
