#pragma once
// The bytes of metafile text read in the character set of the font they are drawn with.

#include <QByteArrayView>
#include <QString>

#include <vector>

struct WmfDecodedText {
    QString text;
    // For each UTF-16 unit of text, how many bytes of the record it was read from; the
    // second unit of a surrogate pair counts none. Character distances are given per byte,
    // so this maps them onto the characters.
    std::vector<int> bytesPerUnit;
};

// The font character sets of LOGFONT that name a code page.
enum WmfCharset : int {
    AnsiCharset = 0,
    DefaultCharset = 1,
    SymbolCharset = 2,
    MacCharset = 77,
    ShiftJisCharset = 128,
    HangulCharset = 129,
    Gb2312Charset = 134,
    ChineseBig5Charset = 136,
    GreekCharset = 161,
    TurkishCharset = 162,
    VietnameseCharset = 163,
    HebrewCharset = 177,
    ArabicCharset = 178,
    BalticCharset = 186,
    RussianCharset = 204,
    ThaiCharset = 222,
    EastEuropeCharset = 238,
    OemCharset = 255,
};

// Single-byte sets map every byte to one character; the double-byte sets of Japanese,
// Chinese and Korean read a lead byte and the byte after it as one character. The Symbol
// set maps to the Unicode characters of the Symbol font's glyphs, so any font with those
// characters draws them. Unknown sets and bytes that do not decode are read as
// Windows-1252 or the replacement character.
WmfDecodedText decodeCharset(QByteArrayView bytes, int charset);

// Text bytes of the Windows-1252 code page as Unicode.
QString decodeWindows1252(QByteArrayView bytes);
