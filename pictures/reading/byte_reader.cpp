/*
 * Builds the wider integers from u8(), low byte first, over one shared offset. A read that fails
 * midway keeps what it consumed: u32() with three bytes left advances three, then throws.
 */
#include "pictures/reading/byte_reader.h"

#include "pictures/reading/picture_load_error.h"

void ByteReader::require(qsizetype count) const {
    if (count < 0 || count > remaining()) {
        throw PictureLoadError("Picture data ends early");
    }
}

quint8 ByteReader::u8() {
    require(1);
    return static_cast<quint8>(bytes[offset++]);
}

quint16 ByteReader::u16() {
    // Read in its own statement because the operands of | have no fixed order; bytes 0x34 0x12
    // give 0x1234.
    const quint16 low = u8();
    return static_cast<quint16>(low | u8() << 8);
}

qint16 ByteReader::i16() {
    return static_cast<qint16>(u16());
}

quint32 ByteReader::u32() {
    const quint32 low = u16();
    return low | static_cast<quint32>(u16()) << 16;
}

qint32 ByteReader::i32() {
    return static_cast<qint32>(u32());
}

QByteArrayView ByteReader::take(qsizetype count) {
    require(count);
    const QByteArrayView part = bytes.sliced(offset, count);
    offset += count;
    return part;
}

void ByteReader::skip(qsizetype count) {
    require(count);
    offset += count;
}

void ByteReader::seek(qsizetype newOffset) {
    // An offset equal to the size is allowed and leaves the reader at its end.
    if (newOffset < 0 || newOffset > bytes.size()) {
        throw PictureLoadError("Picture data ends early");
    }
    offset = newOffset;
}
