#pragma once
// The program's XPM pictures, compiled in as the arrays QPixmap and QImage read without the
// image reader: no image format plugin is looked for or loaded to show them. The form
// definitions name xpmPicture as their pixmap function, so `:/glyphs/door.xpm` in a form
// becomes QPixmap(xpmPicture(":/glyphs/door.xpm")).

#include <QIcon>

// The XPM lines of the picture at that resource path. An unknown path is a fault in a
// form definition and ends the program with a message naming it.
const char* const* xpmPicture(const char* resourcePath);

// The application icon.
QIcon programIcon();
