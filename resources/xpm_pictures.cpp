/*
 * Looks up pictures in the generated table by exact path, ":/" included, and wraps their pixels as
 * pixmaps.
 */
#include "resources/xpm_pictures.h"

#include <QImage>

#include <cstring>

#include "xpm_tables.inc"

// The row stride is width * 4 because the pixels are 32-bit and unpadded. qFatal does not return,
// so no value follows it.
QPixmap xpmPicture(const char* resourcePath) {
    for (const PictureEntry& entry : kPictureEntries) {
        if (std::strcmp(entry.path, resourcePath) == 0) {
            // The image reads the array in place; the pixmap takes its own copy.
            const QImage image(reinterpret_cast<const uchar*>(entry.pixels), entry.width,
                               entry.height, entry.width * 4,
                               entry.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
            return QPixmap::fromImage(image);
        }
    }
    qFatal("no compiled-in picture %s", resourcePath);
}

QIcon programIcon() {
    return QIcon(xpmPicture(":/icons/app_icon.xpm"));
}
