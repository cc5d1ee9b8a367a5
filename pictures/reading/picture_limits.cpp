/*
 * Throws before a caller allocates for a picture of unusable size.
 */
#include "pictures/reading/picture_limits.h"

#include "pictures/reading/picture_load_error.h"

namespace picture_limits {

void checkImageSize(qint64 width, qint64 height) {
    // Both sides are bounded first, so the product is at most 16384 * 16384 = 268435456 and cannot
    // overflow.
    if (width <= 0 || height <= 0 || width > maxDimension || height > maxDimension ||
        width * height > maxPixels) {
        throw PictureLoadError("Picture size out of range");
    }
}

} // namespace picture_limits
