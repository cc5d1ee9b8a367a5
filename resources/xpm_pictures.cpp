/*
 * Finds a compiled-in picture by scanning the table for an exact path; qFatal does not return, so
 * callers never get a null picture.
 */
#include "resources/xpm_pictures.h"

#include "xpm_tables.inc"

#include <QPixmap>

#include <cstring>

const char* const* xpmPicture(const char* resourcePath) {
    for (const XpmEntry& entry : kXpmEntries) {
        if (std::strcmp(entry.path, resourcePath) == 0) {
            return entry.lines;
        }
    }
    qFatal("no compiled-in picture %s", resourcePath);
}

QIcon programIcon() {
    return QIcon(QPixmap(xpmPicture(":/icons/app_icon.xpm")));
}
