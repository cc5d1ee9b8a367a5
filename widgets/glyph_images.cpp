/*
 * Both functions convert their input to 32-bit ARGB and rewrite that copy pixel by pixel, leaving
 * the caller's image untouched. They are meant to run in order, because the shading tells
 * background from picture by zero alpha alone.
 */
#include "widgets/glyph_images.h"

#include <algorithm>

QImage withCornerColourTransparent(const QImage& image) {
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    if (result.isNull()) {
        return result;
    }
    // Read before the loop, which clears this very pixel first. The comparison includes alpha.
    const QRgb key = result.pixel(0, 0);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            if (result.pixel(x, y) == key) {
                result.setPixel(x, y, qRgba(0, 0, 0, 0));
            }
        }
    }
    return result;
}

QImage shadedGlyph(const QImage& image, const QPalette& palette) {
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb highlight = palette.color(QPalette::Light).rgb();
    const QRgb shadow = palette.color(QPalette::Dark).rgb();
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < result.height(); ++y) {
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = result.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                continue;
            }
            // The strongest channel decides, not an average: (200, 30, 30) counts as 200 and turns
            // white, while (128, 0, 0) falls in the shadow band.
            const int brightness = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
            result.setPixel(x, y,
                            brightness >= 192   ? white
                            : brightness >= 160 ? highlight
                            : brightness >= 96  ? shadow
                                                : black);
        }
    }
    return result;
}
