#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// Draws `width` one-pixel rings just inside rect, each in topLeft along its top and left
// edges and in bottomRight along its right and bottom edges (so the top-right and
// bottom-left corner pixels take bottomRight), and returns the rect inside the rings.
// A raised bevel is highlight over shadow; a lowered one the reverse.
QRect drawBevelRings(QPainter& painter, QRect rect, const QColor& topLeft,
                     const QColor& bottomRight, int width);
