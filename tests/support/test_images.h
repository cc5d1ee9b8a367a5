#pragma once
// Pictures the picture tests encode, decode and draw, in colours that tell their parts apart.

#include <QImage>

namespace test_images {

inline constexpr QRgb red = 0xFFFF0000;
inline constexpr QRgb green = 0xFF00FF00;
inline constexpr QRgb blue = 0xFF0000FF;
inline constexpr QRgb white = 0xFFFFFFFF;
inline constexpr QRgb black = 0xFF000000;
inline constexpr QRgb yellow = 0xFFFFFF00;

// Red top left, green top right, blue bottom left and lowerRight bottom right, so that a
// flip or a mirror shows; in Format_RGB32. An odd side gives its middle line to the right
// or lower half.
QImage quadrants(int width, int height, QRgb lowerRight = white);

// The quadrants with single pixels along the first row (black and yellow in turn at every
// odd column), so that run-length coders need their absolute mode.
QImage speckledQuadrants(int width, int height);

} // namespace test_images
