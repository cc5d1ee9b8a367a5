/*
 * Checks the code page tables from several sides: against iconv for bytes 0x80 to 0xFF, against a
 * short list of known letters, and against themselves by turning each byte into its character and
 * back. The tests share no state; the first and the round-trip one walk kAllPages, while the
 * others bring their own cases. Trace messages carry the page, byte or case name, because one
 * assertion line serves many loop passes.
 */
#include "text/code_pages.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <array>
#include <cstddef>
#include <string>

namespace {

// Kept by hand beside the enum: a page added to CodePage but not here is left out of the iconv
// comparison and the round trip without any failure.
constexpr std::array<CodePage, 6> kAllPages = {CodePage::windows1250, CodePage::windows1251,
                                               CodePage::windows1252, CodePage::windows1253,
                                               CodePage::windows1254, CodePage::windows1257};

const char* iconvName(CodePage page) {
    switch (page) {
    case CodePage::windows1250:
        return "CP1250";
    case CodePage::windows1251:
        return "CP1251";
    case CodePage::windows1252:
        return "CP1252";
    case CodePage::windows1253:
        return "CP1253";
    case CodePage::windows1254:
        return "CP1254";
    case CodePage::windows1257:
        return "CP1257";
    }
    // Reached just by a value outside the listed enumerators. The switch has no default, so a
    // compiler that warns about unhandled enumerators can point out a new page.
    return "";
}

// The character the C library's converter gives for one byte, or 0 when it has none.
char16_t libraryCharacter(iconv_t converter, unsigned char byte) {
    char in = static_cast<char>(byte);
    char16_t out = 0;
    char* inPointer = &in;
    std::size_t inLeft = 1;
    char* outPointer = reinterpret_cast<char*>(&out);
    std::size_t outLeft = sizeof out;
    // Null arguments put the converter back in its initial state, so a byte that failed before
    // cannot influence this one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) ==
        static_cast<std::size_t>(-1)) {
        return 0;
    }
    // UTF-16LE names its byte order, so no byte-order mark is written and the two bytes fill the
    // unit directly; reading it as char16_t relies on a little-endian machine.
    return out;
}

// Our tables are written by hand; the C library's converters are an independent source for
// every one of the 128 bytes of each.
TEST(CodePages, UpperHalvesMatchTheCLibrarysConverters) {
    for (const CodePage page : kAllPages) {
        SCOPED_TRACE(iconvName(page));
        iconv_t converter = iconv_open("UTF-16LE", iconvName(page));
        if (converter == reinterpret_cast<iconv_t>(-1)) {
            // Skipping returns from the whole test, so the pages after this one are not compared
            // either.
            GTEST_SKIP() << "the C library has no converter for " << iconvName(page);
        }
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            SCOPED_TRACE(byte);
            const char16_t expected = libraryCharacter(converter, static_cast<unsigned char>(byte));
            const char16_t character = byteCharacters(page)[static_cast<std::size_t>(byte)];
            if (expected != 0) {
                // Compared as plain numbers so that a failure prints code values.
                EXPECT_EQ(static_cast<unsigned>(character), static_cast<unsigned>(expected));
                EXPECT_TRUE(canHold(page, expected));
            } else {
                // Undefined: a stand-in no typed text holds, never a real letter.
                const char16_t standIn = character;
                EXPECT_TRUE(standIn < 0xA0 || (standIn >= 0xF700 && standIn <= 0xF7FF))
                    << static_cast<unsigned>(standIn);
            }
        }
        iconv_close(converter);
    }
}

// One expected pair of character and byte, which must hold in both directions.
struct Letter {
    const char* name;
    CodePage page;
    char16_t character;
    unsigned char byte;
};

TEST(CodePages, LettersOfEachLanguageHaveTheirByte) {
    const Letter letters[] = {
        {"Polish l stroke", CodePage::windows1250, u'\u0142', 0xB3},
        {"Polish L stroke", CodePage::windows1250, u'\u0141', 0xA3},
        {"Czech r caron", CodePage::windows1250, u'\u0159', 0xF8},
        {"Hungarian o double acute", CodePage::windows1250, u'\u0151', 0xF5},
        {"Romanian t cedilla", CodePage::windows1250, u'\u0163', 0xFE},
        {"Russian zhe", CodePage::windows1251, u'\u0416', 0xC6},
        {"Ukrainian yi", CodePage::windows1251, u'\u0457', 0xBF},
        {"euro in Cyrillic", CodePage::windows1251, u'\u20AC', 0x88},
        {"e acute in Western", CodePage::windows1252, u'\u00E9', 0xE9},
        {"Greek omega", CodePage::windows1253, u'\u03A9', 0xD9},
        {"Greek final sigma", CodePage::windows1253, u'\u03C2', 0xF2},
        {"Turkish g breve", CodePage::windows1254, u'\u011F', 0xF0},
        {"Turkish dotless i", CodePage::windows1254, u'\u0131', 0xFD},
        {"Lithuanian a ogonek", CodePage::windows1257, u'\u0105', 0xE0},
        {"Latvian e macron", CodePage::windows1257, u'\u0113', 0xE7},
        {"Estonian o tilde", CodePage::windows1257, u'\u00F5', 0xF5},
    };
    for (const Letter& letter : letters) {
        SCOPED_TRACE(letter.name);
        // Both directions are needed: a wrong table entry and a wrong search would each show in a
        // different check. For Polish l stroke, U+0142 must give 0xB3 and entry 0xB3 must give
        // U+0142.
        EXPECT_EQ(byteOf(letter.page, letter.character), letter.byte);
        EXPECT_EQ(static_cast<unsigned>(byteCharacters(letter.page)[letter.byte]),
                  static_cast<unsigned>(letter.character));
        EXPECT_TRUE(canHold(letter.page, letter.character));
    }
}

TEST(CodePages, EveryByteIsTheByteOfItsOwnCharacter) {
    for (const CodePage page : kAllPages) {
        SCOPED_TRACE(std::string(codePageName(page)));
        const ByteCharacters& characters = byteCharacters(page);
        for (int byte = 0; byte < 256; ++byte) {
            SCOPED_TRACE(byte);
            EXPECT_EQ(byteOf(page, characters[static_cast<std::size_t>(byte)]), byte);
        }
    }
}

TEST(CodePages, CharactersWithoutAByteAreRefused) {
    const struct {
        const char* name;
        CodePage page;
        char32_t character;
    } cases[] = {
        {"Polish L stroke in Western", CodePage::windows1252, U'\u0141'},
        {"Japanese anywhere", CodePage::windows1250, U'\u65E5'},
        {"emoji beyond the 16-bit plane", CodePage::windows1251, U'\U0001F600'},
        {"lone surrogate", CodePage::windows1253, 0xD83D},
        {"Greek in Cyrillic", CodePage::windows1251, U'\u03A9'},
        {"an undefined byte's place holds no letter", CodePage::windows1253, U'\u00AA'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(byteOf(c.page, c.character), -1);
        EXPECT_FALSE(canHold(c.page, c.character));
    }
}

// Samples the first and the last enumerator.
TEST(CodePages, NamesAreTheWindowsNames) {
    EXPECT_EQ(codePageName(CodePage::windows1250), "Windows-1250");
    EXPECT_EQ(codePageName(CodePage::windows1257), "Windows-1257");
}

} // namespace
