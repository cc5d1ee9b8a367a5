#pragma once

#include <QByteArrayView>
#include <QImage>

// Decodes a .ico file with one or more images, each a bitmap with an AND mask or a PNG
// stream. The 32 x 32 image is chosen when there is one (the deepest of several), else
// the first. Directory entries are checked against the file before use; entries that
// point outside it are passed over. Throws PictureLoadError when no usable image is left
// or the chosen one does not decode.
QImage decodeIco(QByteArrayView file);
