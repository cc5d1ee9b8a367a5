/*
 * Computes the target rectangle only; centring a 131-pixel-wide picture in 100 pixels gives x =
 * -31 / 2 = -15.
 */
#include "widgets/image_placement.h"

QRect placeGraphic(QSize area, QSize picture, bool center, bool stretch) {
    if (stretch) {
        return QRect(QPoint(0, 0), area);
    }
    if (center) {
        return QRect(
            QPoint((area.width() - picture.width()) / 2, (area.height() - picture.height()) / 2),
            picture);
    }
    return QRect(QPoint(0, 0), picture);
}
