#pragma once

#include <QByteArrayView>

#include <vector>

// Expands run-length coded pixels (bits 8 for RLE8, 4 for RLE4) into one palette index per
// pixel, row by row in stored order (the first stored row first). Pixels the data skips
// with a delta, an early end of line or an early end of bitmap keep index 0; runs past the
// end of a row are cut off. Throws PictureLoadError when the data ends before the last row
// is complete without an end-of-bitmap code.
std::vector<quint8> expandRle(QByteArrayView data, int width, int height, int bits);
