#pragma once

// Asks Qt's X11 platform to send window contents over the X connection itself rather than
// through shared memory. For a window this small, shared memory adds a synchronous round trip
// to the server and wakes a second thread at every repaint, and saves nothing. Must run
// before the application object is made; a value the user set is kept.
void preferPlainImageTransport();
