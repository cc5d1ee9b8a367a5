/*
 * Checks the conversion between Qt strings and Windows-1252 bytes, and between Qt strings and
 * native paths. Any byte decodes to one character and encodes back to itself, but the other
 * direction loses what the code page lacks: each such character becomes one question mark.
 */
#include "core/text_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CodePageCase {
    const char* name;
    unsigned char byte;
    char16_t character;
};

// The code page differs from Latin-1 only within 0x80 to 0x9F. The five bytes it leaves undefined
// there become the control character of the same number, so they survive a round trip.
const CodePageCase kCodePage[] = {
    {"letter", 0x41, u'A'},
    {"nul", 0x00, u'\0'},
    {"euro", 0x80, u'\u20AC'},
    {"low single quote", 0x82, u'\u201A'},
    {"S caron", 0x8A, u'\u0160'},
    {"left double quote", 0x93, u'\u201C'},
    {"trade mark", 0x99, u'\u2122'},
    {"Y diaeresis", 0x9F, u'\u0178'},
    {"no-break space", 0xA0, u'\u00A0'},
    {"e acute", 0xE9, u'\u00E9'},
    {"y diaeresis", 0xFF, u'\u00FF'},
    {"undefined 0x81", 0x81, u'\u0081'},
    {"undefined 0x8D", 0x8D, u'\u008D'},
    {"undefined 0x8F", 0x8F, u'\u008F'},
    {"undefined 0x90", 0x90, u'\u0090'},
    {"undefined 0x9D", 0x9D, u'\u009D'},
};

TEST(TextCodec, EachByteMapsToItsCharacterAndBack) {
    for (const CodePageCase& c : kCodePage) {
        SCOPED_TRACE(c.name);
        // Built from a count and a character, so the nul byte gives a string of length 1, not an
        // empty one.
        const std::string bytes(1, static_cast<char>(c.byte));
        const QString text = fromCp1252(bytes);
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text.at(0).unicode(), c.character);
        EXPECT_EQ(toCp1252(QString(QChar(c.character))), bytes);
    }
}

struct MissingCase {
    const char* name;
    QString text;
    std::string bytes;
};

TEST(TextCodec, CharactersTheCodePageLacksBecomeOneQuestionMarkEach) {
    // An emoji is two UTF-16 units but must give one "?", while half a pair alone also gives one.
    // The literal is split before "b" because the hex escape would otherwise take it in as a
    // digit.
    const MissingCase cases[] = {
        {"two ideographs", QStringLiteral("\u65E5\u672C"), "??"},
        {"emoji is one character",
         QString::fromUtf8("a\xF0\x9F\x98\x80"
                           "b"),
         "a?b"},
        {"two emoji", QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x8E\x89"), "??"},
        {"lone high surrogate", QString(QChar(0xD83D)) + QLatin1Char('x'), "?x"},
        {"lone low surrogate", QString(QChar(0xDE00)), "?"},
        {"control 0x80 is not the euro", QString(QChar(0x0080)), "?"},
        {"A macron", QStringLiteral("\u0100"), "?"},
        {"mixed", QStringLiteral("Caf\u00E9 \u65E5\u20AC"), "Caf\xE9 ?\x80"},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toCp1252(c.text), c.bytes);
    }
}

TEST(TextCodec, AllBytesSurviveTheRoundTrip) {
    std::string bytes;
    // An int, since an unsigned char would wrap to 0 and never reach 256.
    for (int b = 0; b < 256; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    const QString text = fromCp1252(bytes);
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(toCp1252(text), bytes);
}

TEST(TextCodec, NativePathsUseTheSystemEncoding) {
    // These bytes are UTF-8, so the test expects that encoding for file names.
    const std::string native = "/tmp/\xC3\x84rger/\xE6\x97\xA5.ini";
    const QString path = fromNativePath(native);
    EXPECT_EQ(path, QStringLiteral("/tmp/\u00C4rger/\u65E5.ini"));
    EXPECT_EQ(toNativePath(path), native);
}

} // namespace
