#pragma once
// A write past the process's file-size limit (RLIMIT_FSIZE) raises SIGXFSZ, whose default
// action ends the process in the middle of a save. Ignored, the write fails with EFBIG instead
// and the save takes its failure path: the error is reported, the old file stays whole and the
// temporary file is removed.

// Ignores SIGXFSZ for the whole process; called once at program start.
void ignoreFileSizeSignal();
