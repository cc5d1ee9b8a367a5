#include "resources/xpm_pictures.h"

#include "resources/xpm_image.h"

#include <cstring>
#include <iterator>

#include "xpm_tables.inc"

QPixmap xpmPicture(const char* resourcePath) {
    for (const XpmEntry& entry : kXpmEntries) {
        if (std::strcmp(entry.path, resourcePath) == 0) {
            const QImage image = xpmImage({entry.lines, entry.lineCount});
            if (image.isNull()) {
                qFatal("the compiled-in picture %s does not decode", resourcePath);
            }
            return QPixmap::fromImage(image);
        }
    }
    qFatal("no compiled-in picture %s", resourcePath);
}

QIcon programIcon() {
    return QIcon(xpmPicture(":/icons/app_icon.xpm"));
}
