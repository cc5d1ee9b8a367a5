#include "pictures/wmf_object_records.h"

#include "pictures/wmf_records.h"

#include <array>

QRgb readColourRef(ByteReader& in) {
    const quint32 value = in.u32();
    return qRgb(static_cast<int>(value & 0xFF), static_cast<int>(value >> 8 & 0xFF),
                static_cast<int>(value >> 16 & 0xFF));
}

WmfPen readPen(ByteReader& in) {
    WmfPen pen;
    // The low nibble is the line style; the higher bits (cap and join flags) are ignored.
    pen.style = in.u16() & 0x0F;
    if (pen.style > wmf::PsInsideFrame) {
        pen.style = wmf::PsSolid;
    }
    pen.width = std::abs(static_cast<int>(in.i16()));
    in.i16(); // the unused y of the width point
    pen.colour = readColourRef(in);
    return pen;
}

WmfBrush readBrush(ByteReader& in) {
    WmfBrush brush;
    const int style = in.u16();
    brush.colour = readColourRef(in);
    brush.hatch = in.u16();
    // A pattern needs a bitmap this record cannot carry; such a brush paints solid.
    brush.style = style == wmf::BsNull || style == wmf::BsHatched ? style : wmf::BsSolid;
    if (brush.style == wmf::BsHatched && brush.hatch > wmf::HsDiagCross) {
        brush.style = wmf::BsSolid;
    }
    return brush;
}

WmfFont readFont(ByteReader& in) {
    WmfFont font;
    font.height = in.i16();
    in.i16(); // average width
    font.escapement = in.i16();
    in.i16(); // orientation
    font.weight = in.i16();
    font.italic = in.u8() != 0;
    font.underline = in.u8() != 0;
    font.strikeOut = in.u8() != 0;
    in.skip(4); // character set, output precision, clip precision, quality
    font.pitchAndFamily = in.u8();
    // The face name is NUL-terminated and at most 32 bytes; writers often cut the record
    // short after the terminator.
    const QByteArrayView face = in.take(std::min<qsizetype>(in.remaining(), 32));
    const qsizetype end = face.indexOf('\0');
    font.face = decodeWindows1252(end < 0 ? face : face.first(end));
    return font;
}

QString decodeWindows1252(QByteArrayView bytes) {
    // 0x80 to 0x9F; the rest of the code page is Latin-1. Unassigned codes stay as they
    // are in Latin-1.
    static constexpr std::array<char16_t, 32> high{
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        text.append(code >= 0x80 && code < 0xA0 ? QChar(high[code - 0x80]) : QChar(code));
    }
    return text;
}
