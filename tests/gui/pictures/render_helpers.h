#pragma once
// Draws a picture into an image for pixel checks.

#include "widgets/graphic.h"

#include <QImage>
#include <QRect>

// A white canvas of the given size with the graphic drawn into target (the whole canvas
// when target is empty).
QImage render(const Graphic& graphic, QSize canvas, QRectF target = {});

// The smallest rectangle holding every pixel that is not white; empty when there is none.
QRect inkBounds(const QImage& image, QRect within = {});

// Whether the colour is within a small distance of the expected one, for antialiased
// or scaled edges.
bool near(QRgb actual, QRgb expected, int tolerance = 8);
