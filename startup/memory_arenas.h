#pragma once
// Start-up measure. Buys: the resident pages of the arenas the C library would give each
// of the program's threads. No figure was recorded when it was added; the VmRSS column of
// bench/startup/run.sh measures it. Costs: threads share one arena's lock, which this
// program's few small allocations off the main thread never contend for.

// Lets every thread of the program allocate from the one memory arena of the main thread.
// The C library otherwise gives each new thread an arena of its own, whose partly used pages
// stay resident; the threads of this program (Qt's event reader and bus connection, the font
// configuration loader) allocate little, and never enough to contend. Must run before the
// first thread is started.
void shareOneMemoryArena();
