#include "pictures/metafile/wmf_object_records.h"

#include "pictures/metafile/wmf_charsets.h"
#include "pictures/metafile/wmf_palette.h"
#include "pictures/metafile/wmf_records.h"

WmfPen readPen(ByteReader& in) {
    WmfPen pen;
    // The low nibble is the line style; the higher bits (cap and join flags) are ignored.
    pen.style = in.u16() & 0x0F;
    if (pen.style > wmf::PsInsideFrame) {
        pen.style = wmf::PsSolid;
    }
    pen.width = std::abs(static_cast<int>(in.i16()));
    in.i16(); // the unused y of the width point
    pen.colourRef = readColourRef(in);
    return pen;
}

WmfBrush readBrush(ByteReader& in) {
    WmfBrush brush;
    const int style = in.u16();
    brush.colourRef = readColourRef(in);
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
    font.width = std::abs(static_cast<int>(in.i16()));
    font.escapement = in.i16();
    in.i16(); // orientation
    font.weight = in.i16();
    font.italic = in.u8() != 0;
    font.underline = in.u8() != 0;
    font.strikeOut = in.u8() != 0;
    font.charset = in.u8();
    in.skip(3); // output precision, clip precision, quality
    font.pitchAndFamily = in.u8();
    // The face name is NUL-terminated and at most 32 bytes; writers often cut the record
    // short after the terminator.
    const QByteArrayView face = in.take(std::min<qsizetype>(in.remaining(), 32));
    const qsizetype end = face.indexOf('\0');
    // Face names of the Far East fonts are in their own code page.
    const QByteArrayView name = end < 0 ? face : face.first(end);
    font.face = font.charset == SymbolCharset ? decodeWindows1252(name)
                                              : decodeCharset(name, font.charset).text;
    // Writers often leave the character set of the Symbol font at ANSI; its bytes are
    // still Symbol's, as the viewers read them.
    if (font.face.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0) {
        font.charset = SymbolCharset;
    }
    return font;
}
