#pragma once
// Start-up measure. Buys: no shared-memory segment and no synchronous round trip at each
// repaint of the window. No figure was recorded when it was added; bench/startup/run.sh
// measures it. Costs: window contents travel over the X connection, a copy more per repaint,
// nothing for a window this small; a QT_XCB_NO_MITSHM the user set wins.

// Asks Qt's X11 platform to send window contents over the X connection itself rather than
// through shared memory. For a window this small, shared memory adds a synchronous round trip
// to the server and wakes a second thread at every repaint, and saves nothing. Must run
// before the application object is made; a value the user set is kept.
void preferPlainImageTransport();
