#pragma once

#include <QByteArrayView>
#include <QImage>

// Decodes a .ico file with one or more images, each a bitmap with an AND mask or a PNG
// stream. The 32 x 32 image is chosen when there is one (the deepest of several), else
// the first; when the chosen one does not decode, the next is tried in that order.
// Directory entries whose image would begin inside the directory or past the file are
// passed over. An image's data runs from its offset to the end of the file, whatever byte
// count its entry gives. A file that is a bare PNG stream is that image. Throws
// PictureLoadError when no image decodes.
QImage decodeIco(QByteArrayView file);
