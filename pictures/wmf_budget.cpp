/*
 * Adds up the points and bitmap pixels a metafile asks for and throws once either total passes its
 * limit.
 */
#include "pictures/wmf_budget.h"

#include "pictures/picture_limits.h"
#include "pictures/picture_load_error.h"

void WmfBudget::takePoints(qint64 count) {
    points += count;
    // A total equal to the limit still passes.
    if (points > maxPoints) {
        throw PictureLoadError("Metafile has too many points");
    }
}

void WmfBudget::takePixels(qint64 count) {
    pixels += count;
    if (pixels > picture_limits::maxPixels) {
        throw PictureLoadError("Metafile bitmaps too large");
    }
}
