#pragma once
// The program's XPM pictures, compiled in as their pixels (converted when the program is
// built): no image reader or format plugin is looked for or loaded to show them. The form
// definitions name xpmPicture as their pixmap function, so `:/glyphs/door.xpm` in a form
// becomes QPixmap(xpmPicture(":/glyphs/door.xpm")).

#include <QIcon>
#include <QPixmap>

// The picture at that resource path. An unknown path is a fault in the build and ends the
// program with a message naming it.
QPixmap xpmPicture(const char* resourcePath);

// The application icon.
QIcon programIcon();
