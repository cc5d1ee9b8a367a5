#include "pictures/metafile/wmf_text_records.h"

#include "pictures/metafile/wmf_charsets.h"
#include "pictures/metafile/wmf_figure_records.h"
#include "pictures/metafile/wmf_geometry.h"
#include "pictures/metafile/wmf_records.h"
#include "pictures/reading/picture_load_error.h"

namespace {

int readLength(ByteReader& in) {
    const int length = in.i16();
    if (length < 0) {
        throw PictureLoadError("Metafile text length out of range");
    }
    return length;
}

// Strings are padded to a whole number of words; a last pad byte may be missing.
void skipPad(ByteReader& in, int length) {
    if (length % 2 != 0 && !in.atEnd()) {
        in.skip(1);
    }
}

// Distances are stored per byte; a character read from two bytes moves by the sum of
// both.
std::vector<int> perUnit(const std::vector<int>& perByte, const WmfDecodedText& decoded) {
    std::vector<int> result;
    result.reserve(decoded.bytesPerUnit.size());
    std::size_t next = 0;
    for (int bytes : decoded.bytesPerUnit) {
        int sum = 0;
        for (int i = 0; i < bytes && next < perByte.size(); ++i) {
            sum += perByte[next++];
        }
        result.push_back(sum);
    }
    return result;
}

} // namespace

WmfText readTextOut(ByteReader& in, int charset) {
    const int length = readLength(in);
    WmfText text;
    text.text = decodeCharset(in.take(length), charset).text;
    skipPad(in, length);
    text.origin = readPoint(in);
    return text;
}

WmfText readExtTextOut(ByteReader& in, int charset) {
    WmfText text;
    text.origin = readPoint(in);
    const int length = readLength(in);
    const int options = in.u16();
    if (options & (wmf::EtoOpaque | wmf::EtoClipped)) {
        const qreal left = in.i16();
        const qreal top = in.i16();
        const qreal right = in.i16();
        const qreal bottom = in.i16();
        const QRectF rect = rectBetween(left, top, right, bottom);
        if (options & wmf::EtoOpaque) {
            text.opaqueRect = rect;
        }
        if (options & wmf::EtoClipped) {
            text.clipRect = rect;
        }
    }
    const WmfDecodedText decoded = decodeCharset(in.take(length), charset);
    text.text = decoded.text;
    skipPad(in, length);
    // The distances follow only when the record has room for them; with ETO_PDY each
    // character has a horizontal and a vertical one.
    const bool pairs = (options & wmf::EtoPdy) != 0;
    const qsizetype words = static_cast<qsizetype>(length) * (pairs ? 2 : 1);
    if (length > 0 && in.remaining() >= words * 2) {
        std::vector<int> across;
        std::vector<int> down;
        for (int i = 0; i < length; ++i) {
            across.push_back(in.i16());
            if (pairs) {
                down.push_back(in.i16());
            }
        }
        text.advances = perUnit(across, decoded);
        if (pairs) {
            text.verticalAdvances = perUnit(down, decoded);
        }
    }
    return text;
}
