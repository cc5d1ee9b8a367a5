#pragma once
// GDI's raster operations as passes of Qt's composition modes. Qt's raster modes combine
// bits on raster targets (images and raster pixmaps), which is what GDI's do.

#include "pictures/metafile/wmf_commands.h"

#include <optional>

// How SetROP2's mode paints a pen or brush: not at all (R2_NOP), with a composition mode,
// and for R2_BLACK and R2_WHITE in that colour instead of the pen's or brush's.
struct WmfRop2Paint {
    bool draws = true;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    std::optional<QRgb> colour;
};

WmfRop2Paint rop2Paint(WmfRop2 rop2);

// The passes of a ternary raster operation (the DWORD of the blit records). The common
// operations and the two that paint a brush through a monochrome mask (0xB8, 0xE2) are
// exact; any other one is drawn as a copy of its source, or of its pattern when it takes
// no source. An operation that leaves the destination as it is has no passes.
std::vector<WmfRasterPass> ternaryPasses(quint32 rop);

// Whether the operation reads the source bitmap at all.
bool ropUsesSource(quint32 rop);
