#pragma once

// Lets every thread of the program allocate from the one memory arena of the main thread.
// The C library otherwise gives each new thread an arena of its own, whose partly used pages
// stay resident; the threads of this program (Qt's event reader and bus connection, the font
// configuration loader) allocate little, and never enough to contend. Must run before the
// first thread is started.
void shareOneMemoryArena();
