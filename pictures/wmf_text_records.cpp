/*
 * Reads the two kinds of text record into a WmfText. Their fields come in different orders,
 * TextOut having its string before the origin and ExtTextOut after it, so each read must use up
 * exactly its own bytes for the next to start right.
 */
#include "pictures/wmf_text_records.h"

#include "pictures/picture_load_error.h"
#include "pictures/wmf_figure_records.h"
#include "pictures/wmf_geometry.h"
#include "pictures/wmf_object_records.h"
#include "pictures/wmf_records.h"

namespace {

int readLength(ByteReader& in) {
    const int length = in.i16();
    // The length is a signed word that goes on to take() as a byte count, so a negative one is
    // refused here.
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

} // namespace

WmfText readTextOut(ByteReader& in) {
    const int length = readLength(in);
    WmfText text;
    text.text = decodeWindows1252(in.take(length));
    // The origin follows the padding; after a 5-byte string it starts at the sixth byte past the
    // string's start plus none skipped otherwise.
    skipPad(in, length);
    text.origin = readPoint(in);
    return text;
}

WmfText readExtTextOut(ByteReader& in) {
    WmfText text;
    text.origin = readPoint(in);
    const int length = readLength(in);
    const int options = in.u16();
    // The rectangle is present only with one of these options; reading it regardless would swallow
    // eight bytes of the string.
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
    text.text = decodeWindows1252(in.take(length));
    skipPad(in, length);
    // The distances follow only when the record has room for them.
    if (length > 0 && in.remaining() >= static_cast<qsizetype>(length) * 2) {
        text.advances.resize(static_cast<std::size_t>(length));
        for (int& advance : text.advances) {
            advance = in.i16();
        }
    }
    return text;
}
