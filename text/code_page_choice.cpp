#include "text/code_page_choice.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace {

struct LanguageCodePage {
    std::string_view language; // ISO 639 code, lower case
    CodePage page;
};

// Languages whose Windows code page is not 1252. A language written in two scripts is listed
// by the script its locale uses without a modifier; the other script is chosen by the
// "@latin" or "@cyrillic" modifier (see scriptOverride).
constexpr std::array<LanguageCodePage, 32> kLanguages = {{
    {"sq", CodePage::windows1250},  // Albanian
    {"bs", CodePage::windows1250},  // Bosnian (Latin)
    {"hr", CodePage::windows1250},  // Croatian
    {"cs", CodePage::windows1250},  // Czech
    {"hu", CodePage::windows1250},  // Hungarian
    {"pl", CodePage::windows1250},  // Polish
    {"ro", CodePage::windows1250},  // Romanian
    {"mo", CodePage::windows1250},  // Moldavian (Romanian)
    {"sk", CodePage::windows1250},  // Slovak
    {"sl", CodePage::windows1250},  // Slovenian
    {"tk", CodePage::windows1250},  // Turkmen
    {"ba", CodePage::windows1251},  // Bashkir
    {"be", CodePage::windows1251},  // Belarusian
    {"bg", CodePage::windows1251},  // Bulgarian
    {"kk", CodePage::windows1251},  // Kazakh
    {"ky", CodePage::windows1251},  // Kyrgyz
    {"mk", CodePage::windows1251},  // Macedonian
    {"mn", CodePage::windows1251},  // Mongolian
    {"ru", CodePage::windows1251},  // Russian
    {"sah", CodePage::windows1251}, // Yakut
    {"sr", CodePage::windows1251},  // Serbian (Cyrillic; Latin with "@latin")
    {"tg", CodePage::windows1251},  // Tajik
    {"tt", CodePage::windows1251},  // Tatar
    {"uk", CodePage::windows1251},  // Ukrainian
    {"el", CodePage::windows1253},  // Greek
    {"az", CodePage::windows1254},  // Azerbaijani (Latin)
    {"tr", CodePage::windows1254},  // Turkish
    {"uz", CodePage::windows1254},  // Uzbek (Latin)
    {"et", CodePage::windows1257},  // Estonian
    {"lv", CodePage::windows1257},  // Latvian
    {"lt", CodePage::windows1257},  // Lithuanian
    {"ltg", CodePage::windows1257}, // Latgalian
}};

std::string lowerCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return result;
}

// The code page of a language written in Latin or Cyrillic letters by its modifier, for
// the languages that are written in both.
bool scriptOverride(std::string_view language, std::string_view modifier, CodePage& page) {
    const bool latin = modifier == "latin";
    const bool cyrillic = modifier == "cyrillic";
    if (!latin && !cyrillic) {
        return false;
    }
    if (language == "sr" || language == "bs") {
        page = latin ? CodePage::windows1250 : CodePage::windows1251;
        return true;
    }
    if (language == "az" || language == "uz") {
        page = latin ? CodePage::windows1254 : CodePage::windows1251;
        return true;
    }
    return false;
}

} // namespace

CodePage codePageForLocale(std::string_view localeName) {
    // language[_territory][.codeset][@modifier]
    const std::size_t modifierAt = localeName.find('@');
    const std::string modifier = modifierAt == std::string_view::npos
                                     ? std::string()
                                     : lowerCase(localeName.substr(modifierAt + 1));
    const std::string_view withoutModifier = localeName.substr(0, modifierAt);
    const std::string language =
        lowerCase(withoutModifier.substr(0, withoutModifier.find_first_of("_.-")));

    CodePage page = CodePage::windows1252;
    if (scriptOverride(language, modifier, page)) {
        return page;
    }
    for (const LanguageCodePage& entry : kLanguages) {
        if (entry.language == language) {
            return entry.page;
        }
    }
    return CodePage::windows1252;
}

std::string_view characterLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}
