#pragma once
// The size a metafile is shown at when it does not say so itself (no placeable header),
// and the logical bounds of what it draws, for a file that sets no window.
//
// The rule, as the common viewers draw such files at a few hundred pixels:
// - The metric mapping modes fix the length of a logical unit (0.1 mm, 0.01 mm,
//   0.01 inch, 0.001 inch, 1/1440 inch): the extent is that length at 96 pixels per inch.
// - MM_TEXT, when the file sets it, makes a logical unit one pixel.
// - With MM_ISOTROPIC, MM_ANISOTROPIC or no mapping mode at all, a window extent of at
//   least an inch's worth of twips (1440 units) on its longer side is taken as twips, the
//   unit word processors and clip-art programs write their metafiles in: at 96 pixels
//   per inch a fifteenth of the extent. A smaller one is taken as pixels, as the common
//   viewers take it; as twips it would be a picture of a few dozen pixels, its text
//   unreadable.
// - When the file sets the mapping mode more than once, the last one counts.
// - A file with no window extent is as large as the bounding box of what it draws, one
//   unit to a pixel (the default window of a device context), or in its metric unit.
// - Whatever comes out is kept within screenSide pixels on its longer side (shrunk with
//   its proportions), so a valid drawing is never only a blank corner of itself in the
//   pane, and at least one pixel on each side.

#include "pictures/metafile/wmf_commands.h"

#include <optional>

namespace wmf_size {

inline constexpr int screenSide = 1024;
inline constexpr int twipsPerInch = 1440;

// Pixels per logical unit for the mapping mode the file set (nullopt when it set none)
// and the window extent that sizes it (nullopt when it set none).
double pixelsPerUnit(std::optional<int> mapMode, std::optional<QSizeF> extent);

// The logical size at that scale as a size in pixels, within screenSide on its longer
// side and at least 1 x 1.
QSize fitted(QSizeF logical, double pixelsPerUnit);

// The logical rectangle covered by the commands whose window has no extent; empty when
// they draw nothing. Text is estimated from its font height and length.
QRectF drawnBounds(const std::vector<WmfCommand>& commands);

} // namespace wmf_size
