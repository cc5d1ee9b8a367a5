#pragma once
// Where the program's own windows appear: centred on the primary screen, or at a position
// given in the primary screen's coordinates.

#include <QPoint>

class QWidget;

// Moves the top-level window so its frame is centred in the primary screen's available area.
void centreOnPrimaryScreen(QWidget* window);

// Moves the top-level window's frame to topLeft, counted from the primary screen's corner.
void placeOnPrimaryScreen(QWidget* window, QPoint topLeft);
