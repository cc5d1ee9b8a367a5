#pragma once

#include <QByteArrayView>

// Little-endian reads over a span of bytes. Every read checks the bounds first and throws
// PictureLoadError when the data ends early, so a decoder never reads past its input.
class ByteReader {
public:
    explicit ByteReader(QByteArrayView data) : bytes(data) {}

    qsizetype position() const { return offset; }
    qsizetype remaining() const { return bytes.size() - offset; }
    bool atEnd() const { return offset >= bytes.size(); }

    quint8 u8();
    quint16 u16();
    qint16 i16();
    quint32 u32();
    qint32 i32();
    QByteArrayView take(qsizetype count);
    void skip(qsizetype count);
    void seek(qsizetype newOffset);

private:
    void require(qsizetype count) const;

    QByteArrayView bytes;
    qsizetype offset = 0;
};
