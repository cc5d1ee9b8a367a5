#pragma once

#include <QByteArrayView>
#include <QImage>

// Decodes a .bmp file: the file header and the bitmap it introduces. Throws
// PictureLoadError when the file is not a bitmap or does not decode.
QImage decodeBmp(QByteArrayView file);
