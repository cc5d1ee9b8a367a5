/*
 * Paints the rings from the outside in, shrinking the rectangle by one pixel on each side per
 * ring.
 */
#include "widgets/bevel_frame.h"

#include <QPainter>

QRect drawBevelRings(QPainter& painter, QRect rect, const QColor& topLeft,
                     const QColor& bottomRight, int width) {
    // Stops early when space runs out: 3 by 3 with width 5 draws two rings and returns -1 by -1.
    for (int ring = 0; ring < width && rect.width() > 0 && rect.height() > 0; ++ring) {
        const int x = rect.x();
        const int y = rect.y();
        const int w = rect.width();
        const int h = rect.height();
        painter.fillRect(QRect(x, y, w - 1, 1), topLeft);
        painter.fillRect(QRect(x, y, 1, h - 1), topLeft);
        painter.fillRect(QRect(x + w - 1, y, 1, h), bottomRight);
        painter.fillRect(QRect(x, y + h - 1, w, 1), bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
    return rect;
}
