#pragma once
// The two renderings of a flat button's picture: the colour one with its background
// (the colour of the top-left pixel) made transparent, and the shaded copy shown at rest.

#include <QImage>
#include <QPalette>

// A copy of image in which every pixel of the top-left pixel's colour is transparent.
QImage withCornerColourTransparent(const QImage& image);

// The shaded copy of a picture whose background is already transparent: each other pixel
// becomes white, the button highlight, the button shadow or black by its brightness (its
// strongest colour channel: 192 and up, 160 and up, 96 and up, below 96), so light parts
// stay light, mid-tones turn gray and dark outlines stay black.
QImage shadedGlyph(const QImage& image, const QPalette& palette);
