#pragma once
// Where the program's own windows appear: centred on the primary screen, or at a position
// given in the primary screen's coordinates; either way wholly on the screen's available
// area, whatever the scale makes of the windows' sizes.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a frame of the given size goes so that it lies on the area: at wanted where it fits
// there, else moved the least that makes it fit. A frame wider or taller than the area
// keeps to the area's left or top edge, so its caption and its first controls stay within
// reach.
QPoint fittedTopLeft(const QRect& area, QPoint wanted, QSize frame);

// Moves the top-level window so its frame is centred in the primary screen's available area.
void centreOnPrimaryScreen(QWidget* window);

// Moves the top-level window's frame to topLeft, counted from the primary screen's corner.
void placeOnPrimaryScreen(QWidget* window, QPoint topLeft);

// Keeps the top-level window on its screen's available area while its frame becomes known:
// the window manager adds its frame only after the window is shown, which can push a
// window that fitted by its own size over the edge. Once the frame is known and fits, the
// window is left to the user. Safe to call again for the same window.
void keepOnScreen(QWidget* window);
