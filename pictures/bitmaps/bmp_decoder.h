#pragma once

#include "pictures/bitmaps/dib_decoder.h"

#include <QByteArrayView>
#include <QImage>

// Checks a .bmp file without decoding its pixels: the result refers to file's bytes.
// Throws PictureLoadError where decodeBmp would.
CheckedDib checkBmp(QByteArrayView file);

// Decodes a .bmp file: the file header and the bitmap it introduces. Throws
// PictureLoadError when the file is not a bitmap or does not decode.
QImage decodeBmp(QByteArrayView file);
