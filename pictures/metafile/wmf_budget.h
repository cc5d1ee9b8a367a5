#pragma once

#include "pictures/reading/picture_load_error.h"

#include <QtGlobal>

// A file that asks for more than the limits allow fails as a whole, unlike a record
// whose contents are damaged, which is skipped.
class WmfLimitError : public PictureLoadError {
public:
    using PictureLoadError::PictureLoadError;
};

// What one metafile may make us allocate: its points and the pixels of its bitmaps,
// counted before each allocation.
class WmfBudget {
public:
    static constexpr qint64 maxPoints = 4'000'000;

    // Both throw WmfLimitError once the total passes its limit.
    void takePoints(qint64 count);
    void takePixels(qint64 count);

private:
    qint64 points = 0;
    qint64 pixels = 0;
};
