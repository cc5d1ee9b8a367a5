#pragma once
// Bounds on what a picture may ask us to allocate, checked before allocating.

#include <QtGlobal>

namespace picture_limits {

inline constexpr int maxDimension = 16384;
inline constexpr qint64 maxPixels = 64LL * 1024 * 1024;
// Larger than any bitmap within the limits above. No picture file is read past it,
// whatever size the file reports.
inline constexpr qint64 maxFileBytes = 512LL * 1024 * 1024;

// Throws PictureLoadError unless 0 < width, height <= maxDimension and width * height
// stays within maxPixels.
void checkImageSize(qint64 width, qint64 height);

} // namespace picture_limits
