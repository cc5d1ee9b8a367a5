#include "pictures/bitmaps/bmp_decoder.h"

#include "pictures/bitmaps/dib_decoder.h"
#include "pictures/reading/byte_reader.h"
#include "pictures/reading/picture_load_error.h"

namespace {

constexpr qsizetype fileHeaderSize = 14;

} // namespace

CheckedDib checkBmp(QByteArrayView file) {
    ByteReader in(file);
    if (in.u8() != 'B' || in.u8() != 'M') {
        throw PictureLoadError("Not a bitmap file");
    }
    in.skip(8); // file size and reserved words, which writers often get wrong
    const quint32 pixelOffset = in.u32();
    DibOptions options;
    // Some writers leave the offset zero; the pixels then follow the colour table.
    if (pixelOffset != 0) {
        if (pixelOffset < fileHeaderSize) {
            throw PictureLoadError("Bitmap pixel offset out of range");
        }
        options.pixelOffset = static_cast<qsizetype>(pixelOffset) - fileHeaderSize;
    }
    return checkDib(file.sliced(fileHeaderSize), options);
}

QImage decodeBmp(QByteArrayView file) {
    return checkBmp(file).decode();
}
