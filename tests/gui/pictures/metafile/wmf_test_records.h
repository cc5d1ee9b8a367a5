#pragma once
// Colours, GDI constants and record snippets shared by the metafile rendering tests.

#include "pictures/picture_loader.h"
#include "tests/gui/pictures/render_helpers.h"
#include "tests/support/test_images.h"
#include "tests/support/wmf_writer.h"

#include <QImage>

namespace wmf_test {

using test_images::black;
using test_images::blue;
using test_images::green;
using test_images::red;
using test_images::white;

inline constexpr int nullPen = 5;
inline constexpr int hatched = 2;
inline constexpr int transparentMode = 1;
inline constexpr int opaqueMode = 2;

// A 100 x 100 picture at 96 units per inch: one logical unit to a pixel.
inline QByteArray inBox(const WmfWriter& records) {
    return records.placeable(0, 0, 100, 100, 96);
}

// Records that select a null pen and a solid brush of the given colour.
inline WmfWriter filledWith(QRgb colour) {
    WmfWriter writer;
    writer.createPen(nullPen, 0, 0).selectObject(0).createBrush(0, colour).selectObject(1);
    return writer;
}

// Records that select an Arial font of the given character height and black text on a
// transparent background.
inline WmfWriter withFont(int height, int escapement = 0) {
    WmfWriter writer;
    writer.createFont(-height, "Arial", 400, false, false, escapement)
        .selectObject(0)
        .setTextColor(black)
        .setBkMode(transparentMode);
    return writer;
}

inline QImage draw(const QByteArray& file, QSize canvas, QRectF target = {}) {
    const auto graphic = decodePicture(PictureKind::Metafile, file);
    return render(*graphic, canvas, target);
}

} // namespace wmf_test
