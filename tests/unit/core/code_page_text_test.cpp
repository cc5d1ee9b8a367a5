/*
 * Checks the conversion between QString and single-byte Windows code pages in both directions. The
 * expected bytes are written out by hand for some letters, every byte value is sent through each
 * listed page and back, and a table covers text that a page cannot hold.
 */
#include "core/code_page_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr std::array<CodePage, 6> kAllPages = {CodePage::windows1250, CodePage::windows1251,
                                               CodePage::windows1252, CodePage::windows1253,
                                               CodePage::windows1254, CodePage::windows1257};

// Each letter is one byte in its page: U+0142 is 0xB3 in windows1250. Fixed bytes are needed
// because a round trip alone would also pass with a consistently wrong table.
TEST(CodePageText, LettersBecomeTheirBytesAndBack) {
    const struct {
        CodePage page;
        char16_t character;
        const char* bytes;
    } letters[] = {
        {CodePage::windows1250, u'\u0142', "\xB3"},
        {CodePage::windows1251, u'\u0416', "\xC6"},
        {CodePage::windows1253, u'\u03C2', "\xF2"},
        {CodePage::windows1257, u'\u0113', "\xE7"},
    };
    for (const auto& letter : letters) {
        SCOPED_TRACE(letter.bytes);
        EXPECT_EQ(encodeCodePage(letter.page, QString(QChar(letter.character))), letter.bytes);
        EXPECT_EQ(decodeCodePage(letter.page, letter.bytes), QString(QChar(letter.character)));
    }
}

// Includes the zero byte and the bytes a page leaves undefined; those too must decode to something
// that encodes back to the same byte.
TEST(CodePageText, EveryByteSurvivesTheRoundTripInEachPage) {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes.push_back(static_cast<char>(b));
    }
    for (const CodePage page : kAllPages) {
        SCOPED_TRACE(std::string(codePageName(page)));
        const QString text = decodeCodePage(page, bytes);
        // One UTF-16 unit per byte, so no byte may be dropped or widened.
        EXPECT_EQ(text.size(), 256);
        EXPECT_EQ(static_cast<unsigned>(firstUnheld(page, text)), 0U);
        EXPECT_EQ(encodeCodePage(page, text), bytes);
    }
}

struct Unheld {
    const char* name;
    CodePage page;
    QString text;
    // A full code point, wide enough for characters beyond one UTF-16 unit such as U+1F600.
    char32_t first; // 0: all held
    std::string bytes;
};

// Each unheld character becomes a single '?', also when it is a surrogate pair, and the text after
// it is still encoded.
TEST(CodePageText, TheFirstCharacterAPageCannotHoldIsFound) {
    // The first expected string is split before the d, which would otherwise be read as another
    // hex digit of \xF3; the second row writes the d as \x64 for the same reason.
    const Unheld cases[] = {
        {"Polish in Western", CodePage::windows1252, QStringLiteral("\u0141\u00F3d\u017A"),
         U'\u0141',
         "?\xF3"
         "d?"},
        {"Polish in Central European", CodePage::windows1250,
         QStringLiteral("\u0141\u00F3d\u017A, \u017C\u00F3\u0142\u0107"), 0,
         "\xA3\xF3\x64\x9F, \xBF\xF3\xB3\xE6"},
        {"Japanese anywhere", CodePage::windows1250, QStringLiteral("ab\u65E5"), U'\u65E5', "ab?"},
        {"emoji is one character", CodePage::windows1251, QString::fromUtf8("\xF0\x9F\x98\x80x"),
         U'\U0001F600', "?x"},
        {"lone surrogate", CodePage::windows1253, QString(QChar(0xD83D)), 0xD83D, "?"},
        {"Greek in Cyrillic", CodePage::windows1251, QStringLiteral("\u0416\u03A9"), U'\u03A9',
         "\xC6?"},
        {"Turkish in Baltic", CodePage::windows1257, QStringLiteral("\u011F"), U'\u011F', "?"},
        {"an undefined byte's place holds no letter", CodePage::windows1253,
         QStringLiteral("\u00AA"), U'\u00AA', "?"},
        {"empty", CodePage::windows1252, QString(), 0, ""},
    };
    for (const Unheld& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<unsigned>(firstUnheld(c.page, c.text)),
                  static_cast<unsigned>(c.first));
        EXPECT_EQ(encodeCodePage(c.page, c.text), c.bytes);
    }
}

} // namespace
