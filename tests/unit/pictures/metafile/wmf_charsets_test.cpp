// Metafile text in the character sets of Central Europe, Cyrillic, Greek, Turkish and the
// Baltic, read through the data files' code-page tables: every byte reads as the system's
// converter reads it, one character a byte.

#include "pictures/metafile/wmf_charsets.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

// Compares decodeCharset with Qt's own converters for five code pages, byte by byte and then over
// one string of all 256 values, and checks fixed samples for other character sets. Both the text
// and the number of bytes behind each character must match, because the latter tells a caller how
// bytes and characters line up.
TEST(WmfCharsets, theTableCodePagesReadEveryByteAsTheConverterDoes) {
    const struct {
        int charset;
        const char* converter;
    } cases[] = {
        {EastEuropeCharset, "windows-1250"}, {RussianCharset, "windows-1251"},
        {GreekCharset, "windows-1253"},      {TurkishCharset, "windows-1254"},
        {BalticCharset, "windows-1257"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.converter);
        QStringDecoder converter(c.converter, QStringConverter::Flag::Stateless);
        // A converter may be absent from a Qt build; the test stops here rather than compare with
        // an invalid one.
        ASSERT_TRUE(converter.isValid());
        QByteArray all;
        for (int byte = 0; byte < 256; ++byte) {
            const char one = static_cast<char>(byte);
            SCOPED_TRACE(byte);
            // Starts the converter afresh so that an earlier byte cannot influence this one.
            converter.resetState();
            const QString expected = converter(QByteArrayView(&one, 1));
            const WmfDecodedText decoded = decodeCharset(QByteArrayView(&one, 1), c.charset);
            EXPECT_EQ(decoded.text, expected);
            EXPECT_EQ(decoded.bytesPerUnit, std::vector<int>{1});
            all.append(one);
        }
        // A whole string reads as its bytes one by one.
        converter.resetState();
        const WmfDecodedText decoded = decodeCharset(all, c.charset);
        EXPECT_EQ(decoded.text, converter(all));
        // The parentheses make 256 elements of value 1, one for each byte.
        EXPECT_EQ(decoded.bytesPerUnit, std::vector<int>(256, 1));
    }
}

TEST(WmfCharsets, otherSetsStillReadTheirOwnCodePages) {
    // The Shift-JIS row has two bytes for one character, hence the single count of 2; the set
    // number 99 falls back to Windows-1252, where 0x80 is the euro sign.
    const struct {
        const char* name;
        QByteArray bytes;
        int charset;
        QString text;
        std::vector<int> bytesPerUnit;
    } cases[] = {
        {"Shift-JIS pair",
         QByteArray("\x82\xA0", 2),
         ShiftJisCharset,
         QString::fromUtf16(u"\u3042"),
         {2}},
        {"Hebrew", QByteArray("\xE0"), HebrewCharset, QString::fromUtf16(u"\u05D0"), {1}},
        {"Windows-1252 for an unknown set",
         QByteArray("\x80"),
         99,
         QString::fromUtf16(u"\u20AC"),
         {1}},
        {"Symbol", QByteArray("a"), SymbolCharset, QString::fromUtf16(u"\u03B1"), {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WmfDecodedText decoded = decodeCharset(c.bytes, c.charset);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.bytesPerUnit, c.bytesPerUnit);
    }
}

} // namespace
