/*
 * Turns drawing calls into the bytes of a Windows metafile. The drawing methods lay out their
 * arguments as parameter words, sometimes with raw bytes behind them, and end in recordBytes,
 * which appends one finished record to the shared body and returns the writer for chaining.
 * Records therefore stand in the order of the calls, and nothing checks that an object index or a
 * mode makes sense. Both ways of finishing work on a copy of the body, so a writer can be finished
 * more than once and extended in between.
 */
#include "tests/support/wmf_writer.h"

#include "tests/support/bmp_writer.h"

namespace {

// The stored order is red, green, blue, zero, the reverse of QRgb, and the alpha is dropped:
// 0xFF123456 becomes the words 0x3412 and 0x0056.
QList<int> colourWords(QRgb colour) {
    return {qRed(colour) | qGreen(colour) << 8, qBlue(colour)};
}

// Unlike the QRgb overload this keeps the top byte, which tells the palette forms apart:
// paletteIndex(5) is 0x01000005 and becomes 0x0005, 0x0100.
QList<int> colourWords(ColourRef colour) {
    return {static_cast<int>(colour.value & 0xFFFF), static_cast<int>(colour.value >> 16)};
}

// Two words an entry: red and green, then blue with a zero flags byte above it. 0xFF102030 gives
// 0x2010 and 0x0030.
QList<int> entryWords(const QList<QRgb>& entries) {
    QList<int> words;
    for (QRgb entry : entries) {
        words << (qRed(entry) | qGreen(entry) << 8) << qBlue(entry);
    }
    return words;
}

// Low word first, as a 32-bit value lies in the file: 0x00CC0020 becomes 0x0020, 0x00CC.
QList<int> ropWords(quint32 rop) {
    return {static_cast<int>(rop & 0xFFFF), static_cast<int>(rop >> 16)};
}

QByteArray wordBytes(const QList<int>& words) {
    QByteArray out;
    for (int word : words) {
        appendI16(out, word);
    }
    return out;
}

// Adds at most one zero byte. Record sizes count words, so an odd byte could not be expressed;
// empty input stays empty.
QByteArray padded(QByteArray bytes) {
    if (bytes.size() % 2 != 0) {
        bytes.append('\0');
    }
    return bytes;
}

} // namespace

WmfWriter& WmfWriter::record(quint16 function, const QList<int>& words) {
    return recordBytes(function, wordBytes(words));
}

// Every record passes through here, so the size field is computed in this one place.
WmfWriter& WmfWriter::recordBytes(quint16 function, const QByteArray& params) {
    const QByteArray data = padded(params);
    // The size counts the whole record in words: two for this field, one for the function number,
    // then the data. Two parameter words give 5, which is 10 bytes. Padding has to come first, or
    // the halving would lose an odd last byte.
    appendU32(body, static_cast<quint32>(3 + data.size() / 2));
    appendU16(body, function);
    body += data;
    return *this;
}

WmfWriter& WmfWriter::setWindowOrg(int x, int y) {
    return record(0x020B, {y, x});
}
WmfWriter& WmfWriter::setWindowExt(int width, int height) {
    return record(0x020C, {height, width});
}

// The pen width is stored as a point, x then y; the 0 is its y.
WmfWriter& WmfWriter::createPen(int style, int width, QRgb colour) {
    return record(0x02FA, QList<int>{style, width, 0} + colourWords(colour));
}

WmfWriter& WmfWriter::createBrush(int style, QRgb colour, int hatch) {
    return record(0x02FC, QList<int>{style} + colourWords(colour) + QList<int>{hatch});
}

WmfWriter& WmfWriter::createPen(int style, int width, ColourRef colour) {
    return record(0x02FA, QList<int>{style, width, 0} + colourWords(colour));
}

WmfWriter& WmfWriter::createBrush(int style, ColourRef colour, int hatch) {
    return record(0x02FC, QList<int>{style} + colourWords(colour) + QList<int>{hatch});
}

// Writes five words, eight single bytes and the zero-terminated face name. With "Arial" that is 10
// + 8 + 6 = 24 bytes, a record of 15 words; a face of even length leaves an odd total, which
// recordBytes pads.
WmfWriter& WmfWriter::createFont(int height, const QByteArray& face, int weight, bool italic,
                                 bool underline, int escapement, int charset, int width) {
    // The angle is written twice because the font has separate fields for the slope of the line
    // and that of the characters; here the two are equal.
    QByteArray params = wordBytes({height, width, escapement, escapement, weight});
    appendU8(params, italic ? 1 : 0);
    appendU8(params, underline ? 1 : 0);
    appendU8(params, 0); // strike-out
    appendU8(params, static_cast<quint8>(charset));
    // Output precision, clipping precision and quality, all at their defaults.
    appendU8(params, 0);
    appendU8(params, 0);
    appendU8(params, 0);
    appendU8(params, 0x22); // variable pitch, swiss family
    params += face;
    params.append('\0');
    return recordBytes(0x02FB, params);
}

// Style 5 is a pattern given as a DIB. The bitmap bytes follow the two words directly, so dib must
// start with its info header, not with a bitmap file header.
WmfWriter& WmfWriter::createPatternBrush(const QByteArray& dib, int usage) {
    return recordBytes(0x0142, wordBytes({5, usage}) + dib);
}

// The smallest palette: version 0x300, one entry, and that entry black.
WmfWriter& WmfWriter::createPalette() {
    return record(0x00F7, {0x300, 1, 0, 0});
}
WmfWriter& WmfWriter::createPalette(const QList<QRgb>& entries) {
    return record(0x00F7,
                  QList<int>{0x300, static_cast<int>(entries.size())} + entryWords(entries));
}
WmfWriter& WmfWriter::selectPalette(int index) {
    return record(0x0234, {index});
}
WmfWriter& WmfWriter::realizePalette() {
    return record(0x0035, {});
}
// Here the first word is the index of the first entry to change, where createPalette stores the
// version; the count and the entries follow in the same form.
WmfWriter& WmfWriter::animatePalette(int start, const QList<QRgb>& entries) {
    return record(0x0436,
                  QList<int>{start, static_cast<int>(entries.size())} + entryWords(entries));
}
WmfWriter& WmfWriter::setPaletteEntries(int start, const QList<QRgb>& entries) {
    return record(0x0037,
                  QList<int>{start, static_cast<int>(entries.size())} + entryWords(entries));
}
WmfWriter& WmfWriter::resizePalette(int entries) {
    return record(0x0139, {entries});
}

// Each rectangle becomes a scan of its own, in the order given; overlapping or touching rectangles
// are neither merged nor sorted. An empty list gives no scans and bounds of four zeros.
WmfWriter& WmfWriter::createRegion(const QList<QRect>& rects) {
    QRect bounds;
    for (const QRect& rect : rects) {
        // The union starts from a null QRect, which adds nothing, so the first rectangle sets the
        // bounds alone.
        bounds |= rect;
    }
    QList<int> scans;
    for (const QRect& rect : rects) {
        // The edge is computed because QRect::right() and bottom() name the last pixel inside. The
        // record wants the edge past it: for QRect(10, 20, 30, 40) that is 40 and 60, not 39 and
        // 59.
        const int right = rect.left() + rect.width();
        const int bottom = rect.top() + rect.height();
        // A scan is its number of x values, top, bottom, the x values, and the number again. The
        // rectangle above gives 2, 20, 60, 10, 40, 2.
        scans << 2 << rect.top() << bottom << rect.left() << right << 2;
    }
    // In bytes, unlike the record size: 11 fixed words make 22, and each scan adds 12. Two
    // rectangles give 46.
    const int size = static_cast<int>(22 + scans.size() * 2);
    QList<int> words{0, 6, 0, 0, size, static_cast<int>(rects.size()), 1};
    words << bounds.left() << bounds.top() << bounds.left() + bounds.width()
          << bounds.top() + bounds.height();
    return record(0x06FF, words + scans);
}
// The same 11 fixed words as createRegion, with the scan count at 0 and the size at the bare 22
// bytes.
WmfWriter& WmfWriter::createRegionBounds(QRect bounds) {
    QList<int> words{0, 6, 0, 0, 22, 0, 0};
    words << bounds.left() << bounds.top() << bounds.left() + bounds.width()
          << bounds.top() + bounds.height();
    return record(0x06FF, words);
}
WmfWriter& WmfWriter::selectClipRegion(int index) {
    return record(0x012C, {index});
}
WmfWriter& WmfWriter::intersectClipRect(int left, int top, int right, int bottom) {
    return record(0x0416, {bottom, right, top, left});
}
WmfWriter& WmfWriter::excludeClipRect(int left, int top, int right, int bottom) {
    return record(0x0415, {bottom, right, top, left});
}
WmfWriter& WmfWriter::offsetClipRgn(int x, int y) {
    return record(0x0220, {y, x});
}
WmfWriter& WmfWriter::setMapMode(int mode) {
    return record(0x0103, {mode});
}
WmfWriter& WmfWriter::setRop2(int mode) {
    return record(0x0104, {mode});
}

// The index is a slot in the player's object table, where each created object takes the lowest
// free slot. Deleting an object frees its slot, so a later create record reuses that number.
WmfWriter& WmfWriter::selectObject(int index) {
    return record(0x012D, {index});
}
WmfWriter& WmfWriter::deleteObject(int index) {
    return record(0x01F0, {index});
}
WmfWriter& WmfWriter::setTextColor(QRgb colour) {
    return record(0x0209, colourWords(colour));
}
WmfWriter& WmfWriter::setTextColor(ColourRef colour) {
    return record(0x0209, colourWords(colour));
}
WmfWriter& WmfWriter::setBkColor(QRgb colour) {
    return record(0x0201, colourWords(colour));
}
WmfWriter& WmfWriter::setBkMode(int mode) {
    return record(0x0102, {mode});
}
WmfWriter& WmfWriter::setTextAlign(int align) {
    return record(0x012E, {align});
}
WmfWriter& WmfWriter::setPolyFillMode(int mode) {
    return record(0x0106, {mode});
}

WmfWriter& WmfWriter::rectangle(int left, int top, int right, int bottom) {
    return record(0x041B, {bottom, right, top, left});
}

WmfWriter& WmfWriter::roundRect(int left, int top, int right, int bottom, int cornerWidth,
                                int cornerHeight) {
    return record(0x061C, {cornerHeight, cornerWidth, bottom, right, top, left});
}

WmfWriter& WmfWriter::ellipse(int left, int top, int right, int bottom) {
    return record(0x0418, {bottom, right, top, left});
}

// The caller passes the function number because arc, pie and chord records share this layout. The
// whole argument list is reversed, so the end point comes first, and each point is y before x.
WmfWriter& WmfWriter::arc(quint16 function, int left, int top, int right, int bottom, QPoint start,
                          QPoint end) {
    return record(function, {end.y(), end.x(), start.y(), start.x(), bottom, right, top, left});
}

namespace {

// Point lists are an exception to the reversed order: x is stored before y.
QList<int> pointWords(const QList<QPoint>& points) {
    QList<int> words;
    for (const QPoint& point : points) {
        words << point.x() << point.y();
    }
    return words;
}

} // namespace

WmfWriter& WmfWriter::polygon(const QList<QPoint>& points) {
    return record(0x0324, QList<int>{static_cast<int>(points.size())} + pointWords(points));
}

WmfWriter& WmfWriter::polyline(const QList<QPoint>& points) {
    return record(0x0325, QList<int>{static_cast<int>(points.size())} + pointWords(points));
}

// All the point counts stand together before the first point, hence the two loops. A triangle and
// a square give 2, 3, 4 and then 14 coordinate words.
WmfWriter& WmfWriter::polyPolygon(const QList<QList<QPoint>>& polygons) {
    QList<int> words{static_cast<int>(polygons.size())};
    for (const auto& points : polygons) {
        words << static_cast<int>(points.size());
    }
    for (const auto& points : polygons) {
        words += pointWords(points);
    }
    return record(0x0538, words);
}

WmfWriter& WmfWriter::moveTo(int x, int y) {
    return record(0x0214, {y, x});
}
WmfWriter& WmfWriter::lineTo(int x, int y) {
    return record(0x0213, {y, x});
}

// The count is the true length, while the text is padded on its own so that y and x start on a
// word: "abc" stores 3 but takes 4 bytes. Leaving the padding to recordBytes would put it after
// the coordinates.
WmfWriter& WmfWriter::textOut(int x, int y, const QByteArray& text) {
    return recordBytes(0x0521, wordBytes({static_cast<int>(text.size())}) + padded(text) +
                                   wordBytes({y, x}));
}

WmfWriter& WmfWriter::extTextOut(int x, int y, const QByteArray& text, int options, QRect rect,
                                 const QList<int>& advances) {
    QByteArray params = wordBytes({y, x, static_cast<int>(text.size()), options});
    // A reader expects the rectangle only when one of these two flags is set; writing it otherwise
    // would shift the text. It is stored in natural order, left, top, right, bottom, with the far
    // edges computed as in createRegion.
    if (options & 6) {
        params += wordBytes(
            {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()});
    }
    params += padded(text);
    // One word per advance, or nothing for an empty list. The number is not compared with the text
    // length, so the caller has to make them agree.
    params += wordBytes(advances);
    return recordBytes(0x0A32, params);
}

WmfWriter& WmfWriter::saveDc() {
    return record(0x001E, {});
}
WmfWriter& WmfWriter::restoreDc(int level) {
    return record(0x0127, {level});
}

// The usage word sits between the raster operation and the source size; dibStretchBlt writes the
// same layout without it.
WmfWriter& WmfWriter::stretchDib(QRect destination, QRect source, const QByteArray& dib,
                                 quint32 rop, int usage) {
    const QList<int> words =
        ropWords(rop) +
        QList<int>{usage,          source.height(),      source.width(),      source.y(),
                   source.x(),     destination.height(), destination.width(), destination.y(),
                   destination.x()};
    return recordBytes(0x0F43, wordBytes(words) + dib);
}

WmfWriter& WmfWriter::dibStretchBlt(QRect destination, QRect source, const QByteArray& dib,
                                    quint32 rop) {
    const QList<int> words =
        ropWords(rop) + QList<int>{source.height(), source.width(),       source.y(),
                                   source.x(),      destination.height(), destination.width(),
                                   destination.y(), destination.x()};
    return recordBytes(0x0B41, wordBytes(words) + dib);
}

// There is one size only, taken from source, because this record copies without scaling; the
// destination is just a corner.
WmfWriter& WmfWriter::dibBitBlt(QPoint destination, QRect source, const QByteArray& dib,
                                quint32 rop) {
    const QList<int> words =
        ropWords(rop) + QList<int>{source.y(),     source.x(),      source.height(),
                                   source.width(), destination.y(), destination.x()};
    return recordBytes(0x0940, wordBytes(words) + dib);
}

namespace {

// Ten bytes of header, then the rows. bits must be 1 or 24: any other value takes the three-byte
// branch below, while the row length is still worked out from bits.
QByteArray deviceBitmap(const QImage& bitmap, int bits) {
    // Rounds the row up to whole 16-bit words. Three pixels of 24 bits are 72 bits, so 87 / 16 = 5
    // words or 10 bytes, one of them padding; nine pixels of 1 bit take 2 bytes.
    const int rowBytes = (bitmap.width() * bits + 15) / 16 * 2;
    QByteArray out;
    appendU16(out, 0);
    appendU16(out, static_cast<unsigned>(bitmap.width()));
    appendU16(out, static_cast<unsigned>(bitmap.height()));
    appendU16(out, static_cast<unsigned>(rowBytes));
    appendU8(out, 1);
    appendU8(out, static_cast<unsigned>(bits));
    for (int y = 0; y < bitmap.height(); ++y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb pixel = bitmap.pixel(x, y);
            if (bits == 1) {
                // Thresholds by brightness, with light pixels set. Pure green comes out as qGray
                // 127 and so stays 0, as do red and blue; yellow and white become 1.
                if (qGray(pixel) >= 128) {
                    // The leftmost pixel is the highest bit. The shift binds tighter than the
                    // bitwise or, so x = 9 sets 0x40 in byte 1.
                    row[x / 8] = static_cast<char>(row[x / 8] | 0x80 >> x % 8);
                }
            } else {
                // Colour pixels are stored blue, green, red.
                row[x * 3] = static_cast<char>(qBlue(pixel));
                row[x * 3 + 1] = static_cast<char>(qGreen(pixel));
                row[x * 3 + 2] = static_cast<char>(qRed(pixel));
            }
        }
        out += row;
    }
    return out;
}

} // namespace

WmfWriter& WmfWriter::bitBlt(QPoint destination, QRect source, const QImage& bitmap, int bits,
                             quint32 rop) {
    const QList<int> words =
        ropWords(rop) + QList<int>{source.y(),     source.x(),      source.height(),
                                   source.width(), destination.y(), destination.x()};
    return recordBytes(0x0922, wordBytes(words) + deviceBitmap(bitmap, bits));
}

WmfWriter& WmfWriter::stretchBlt(QRect destination, QRect source, const QImage& bitmap, int bits,
                                 quint32 rop) {
    const QList<int> words =
        ropWords(rop) + QList<int>{source.height(), source.width(),       source.y(),
                                   source.x(),      destination.height(), destination.width(),
                                   destination.y(), destination.x()};
    return recordBytes(0x0B23, wordBytes(words) + deviceBitmap(bitmap, bits));
}

// The height appears twice: first as the number of rows supplied, with the 0 after it as the first
// row, and again as the height to draw. The leading 0 says that the colour table holds RGB values.
WmfWriter& WmfWriter::setDiBitsToDevice(QPoint destination, QRect source, const QByteArray& dib) {
    const QList<int> words{0,
                           source.height(),
                           0,
                           source.y(),
                           source.x(),
                           source.height(),
                           source.width(),
                           destination.y(),
                           destination.x()};
    return recordBytes(0x0D33, wordBytes(words) + dib);
}

// The colour comes before the position here, since the reversal applies to whole arguments while
// the two colour words keep low before high.
WmfWriter& WmfWriter::setPixel(int x, int y, QRgb colour) {
    return record(0x041F, colourWords(colour) + QList<int>{y, x});
}
WmfWriter& WmfWriter::fillRegion(int region, int brush) {
    return record(0x0228, {region, brush});
}
WmfWriter& WmfWriter::frameRegion(int region, int brush, int width, int height) {
    return record(0x0429, {region, brush, height, width});
}
WmfWriter& WmfWriter::paintRegion(int region) {
    return record(0x012B, {region});
}
WmfWriter& WmfWriter::invertRegion(int region) {
    return record(0x012A, {region});
}
WmfWriter& WmfWriter::floodFill(int x, int y, QRgb border) {
    return record(0x0419, colourWords(border) + QList<int>{y, x});
}
WmfWriter& WmfWriter::extFloodFill(int x, int y, QRgb colour, int mode) {
    return record(0x0548, QList<int>{mode} + colourWords(colour) + QList<int>{y, x});
}
WmfWriter& WmfWriter::offsetWindowOrg(int x, int y) {
    return record(0x020F, {y, x});
}
// The reversal also puts each denominator before its numerator, and the y pair before the x pair.
WmfWriter& WmfWriter::scaleWindowExt(int xNumerator, int xDenominator, int yNumerator,
                                     int yDenominator) {
    return record(0x0410, {yDenominator, yNumerator, xDenominator, xNumerator});
}
WmfWriter& WmfWriter::setViewportOrg(int x, int y) {
    return record(0x020D, {y, x});
}
WmfWriter& WmfWriter::offsetViewportOrg(int x, int y) {
    return record(0x0211, {y, x});
}
WmfWriter& WmfWriter::scaleViewportExt(int xNumerator, int xDenominator, int yNumerator,
                                       int yDenominator) {
    return record(0x0412, {yDenominator, yNumerator, xDenominator, xNumerator});
}
WmfWriter& WmfWriter::setTextCharExtra(int extra) {
    return record(0x0108, {extra});
}
WmfWriter& WmfWriter::setTextJustification(int breakExtra, int breakCount) {
    return record(0x020A, {breakCount, breakExtra});
}

WmfWriter& WmfWriter::patBlt(QRect destination, quint32 rop) {
    return record(0x061D, ropWords(rop) + QList<int>{destination.height(), destination.width(),
                                                     destination.y(), destination.x()});
}

// Takes the records only to measure them and returns the header alone; the caller joins the two.
QByteArray wmfHeader(const QByteArray& records) {
    QByteArray out;
    appendU16(out, 1);
    appendU16(out, 9);
    appendU16(out, 0x0300);
    // The file size in words, including these 9. A placeable header in front is not counted.
    appendU32(out, static_cast<quint32>(9 + records.size() / 2));
    appendU16(out, 16);
    appendU32(out, 0);
    appendU16(out, 0);
    return out;
}

// The end record is added before the header is built because the file size has to include it. A
// writer with no records gives 6 bytes of records, a size of 12 words and 24 bytes in all.
QByteArray WmfWriter::plain() const {
    QByteArray records = body;
    // The end record has no parameters, so its size is the bare 3 words.
    appendU32(records, 3);
    appendU16(records, 0);
    return wmfHeader(records) + records;
}

QByteArray WmfWriter::placeable(int left, int top, int right, int bottom, int unitsPerInch) const {
    QByteArray header;
    appendU32(header, 0x9AC6CDD7);
    appendU16(header, 0);
    appendI16(header, left);
    appendI16(header, top);
    appendI16(header, right);
    appendI16(header, bottom);
    appendU16(header, static_cast<unsigned>(unitsPerInch));
    appendU32(header, 0);
    // The checksum is the exclusive or of the ten words before it, so it must be computed once all
    // other fields are in place. For the box 0, 0, 1000, 500 at 1440 units the key gives 0x5711
    // and the result is 0x50AD.
    unsigned checksum = 0;
    for (int i = 0; i < header.size(); i += 2) {
        // The bytes go through unsigned char because a plain char of 0x80 or more may be negative,
        // and its sign bits would spoil the upper half of the word.
        checksum ^= static_cast<unsigned char>(header[i]) |
                    static_cast<unsigned>(static_cast<unsigned char>(header[i + 1])) << 8;
    }
    appendU16(header, checksum);
    return header + plain();
}
