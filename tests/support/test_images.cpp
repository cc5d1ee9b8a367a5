/*
 * Paints small test pictures pixel by pixel; the speckled one is drawn over the plain quadrants.
 */
#include "tests/support/test_images.h"

namespace test_images {

QImage quadrants(int width, int height, QRgb lowerRight) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // At width 5 the division gives 2, so columns 0 and 1 are left and 2 to 4 right.
            const bool left = x < width / 2;
            const bool top = y < height / 2;
            image.setPixel(x, y, top ? (left ? red : green) : (left ? blue : lowerRight));
        }
    }
    return image;
}

QImage speckledQuadrants(int width, int height) {
    QImage image = quadrants(width, height);
    for (int x = 1; x < width; x += 2) {
        image.setPixel(x, 0, x % 4 == 1 ? black : yellow);
    }
    return image;
}

} // namespace test_images
