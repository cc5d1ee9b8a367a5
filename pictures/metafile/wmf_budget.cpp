/*
 * Adds each request to a running total before testing it, so a refused request stays counted
 * against the file.
 */
#include "pictures/metafile/wmf_budget.h"

#include "pictures/reading/picture_limits.h"

void WmfBudget::takePoints(qint64 count) {
    points += count;
    if (points > maxPoints) {
        throw WmfLimitError("Metafile has too many points");
    }
}

void WmfBudget::takePixels(qint64 count) {
    pixels += count;
    if (pixels > picture_limits::maxPixels) {
        throw WmfLimitError("Metafile bitmaps too large");
    }
}
