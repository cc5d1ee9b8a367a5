/*
 * Expands run-length codes by moving a cursor over a zero-filled index buffer. Each step reads a
 * two-byte code, which is a repeated run, or after a zero count an end of line, end of bitmap,
 * delta or literal run. The canvas clips what falls outside, so the loop need not check run
 * lengths against the row.
 */
#include "pictures/bitmaps/dib_rle.h"

#include "pictures/reading/byte_reader.h"
#include "pictures/reading/picture_load_error.h"

namespace {

// Writes pixels at the cursor, dropping those beyond the row or below the last row.
class IndexCanvas {
public:
    IndexCanvas(int columns, int rows)
        : width(columns), height(rows),
          pixels(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {}

    // The cursor stops at width and does not wrap; only an end of line or a delta changes the row.
    // A full row followed by its end-of-line code thus advances one row, not two.
    void put(quint8 index) {
        if (x < width && row < height) {
            pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)] = index;
        }
        if (x < width) {
            ++x;
        }
    }
    void endOfLine() {
        x = 0;
        ++row;
    }
    void moveBy(int dx, int dy) {
        x = std::min(x + dx, width);
        row += dy;
    }
    // True once the last row is filled, even with no code after it; expandRle then accepts data
    // that stops there.
    bool full() const { return row >= height || (row == height - 1 && x >= width); }
    bool pastEnd() const { return row >= height; }
    std::vector<quint8> take() { return std::move(pixels); }

private:
    int width;
    int height;
    int x = 0;
    int row = 0;
    std::vector<quint8> pixels;
};

} // namespace

std::vector<quint8> expandRle(QByteArrayView data, int width, int height, int bits) {
    IndexCanvas canvas(width, height);
    ByteReader in(data);
    while (!canvas.pastEnd()) {
        if (in.remaining() < 2) {
            if (canvas.full()) {
                break;
            }
            throw PictureLoadError("Compressed bitmap data ends early");
        }
        const int count = in.u8();
        const quint8 value = in.u8();
        if (count > 0) {
            // At 4 bits the two halves of value alternate: count 5 with 0x12 gives 1, 2, 1, 2, 1.
            for (int i = 0; i < count; ++i) {
                canvas.put(bits == 8 ? value
                                     : static_cast<quint8>(i % 2 == 0 ? value >> 4 : value & 0xF));
            }
            continue;
        }
        if (value == 0) {
            canvas.endOfLine();
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            const int dx = in.u8();
            const int dy = in.u8();
            canvas.moveBy(dx, dy);
        } else {
            // Here value is at least 3 and counts pixels, not bytes. At 4 bits, 5 pixels take (5 +
            // 1) / 2 = 3 bytes.
            const int literalBytes = bits == 8 ? value : (value + 1) / 2;
            const QByteArrayView literal = in.take(literalBytes);
            // Literal runs are padded to an even length, so skipping the pad keeps the next code
            // aligned; at the end of the data the pad may be absent.
            if (literalBytes % 2 != 0 && !in.atEnd()) {
                in.skip(1);
            }
            for (int i = 0; i < value; ++i) {
                const auto byte = static_cast<quint8>(literal[bits == 8 ? i : i / 2]);
                canvas.put(bits == 8 ? byte
                                     : static_cast<quint8>(i % 2 == 0 ? byte >> 4 : byte & 0xF));
            }
        }
    }
    return canvas.take();
}
