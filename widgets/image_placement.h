#pragma once

#include <QRect>
#include <QSize>

// Where a picture of the given natural size is drawn inside an area of the given size.
// Stretching fills the whole area and wins over centring; centring keeps the natural size
// and splits the difference, truncated towards zero, so a picture larger than the area is
// cut equally on both sides; with neither the picture sits at the top-left corner and is
// cut at the right and the bottom.
QRect placeGraphic(QSize area, QSize picture, bool center, bool stretch);
