/*
 * Checks how a code page is chosen from the environment, in two independent steps. One table feeds
 * locale names to codePageForLocale and compares the resulting Windows code page. The other sets
 * LC_ALL, LC_CTYPE and LANG and checks which of them characterLocaleName returns. ScopedVariable
 * makes those changes and undoes them when it goes out of scope, since the environment is shared
 * by the whole process. The steps meet at the empty name, which the second returns when no
 * variable counts and the first maps to windows1252.
 */
#include "text/code_page_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

struct LocaleCase {
    const char* locale;
    CodePage page;
};

TEST(CodePageChoice, EachLanguageGetsItsWindowsCodePage) {
    // Language decides first, and the modifier matters where a language has two scripts: sr_RS
    // gives 1251 but sr_RS@latin gives 1250, and az_AZ gives 1254 but 1251 with @cyrillic. The
    // encoding part is ignored, so ru.KOI8-R still gives 1251. The language must match as a whole:
    // plx_PL falls back to 1252 and does not count as pl.
    const LocaleCase cases[] = {
        {"pl_PL.UTF-8", CodePage::windows1250},
        {"cs_CZ.UTF-8", CodePage::windows1250},
        {"sk_SK", CodePage::windows1250},
        {"hu_HU.ISO-8859-2", CodePage::windows1250},
        {"sl_SI.UTF-8", CodePage::windows1250},
        {"hr_HR.UTF-8", CodePage::windows1250},
        {"bs_BA.UTF-8", CodePage::windows1250},
        {"sr_RS.UTF-8@latin", CodePage::windows1250},
        {"ro_RO.UTF-8", CodePage::windows1250},
        {"sq_AL.UTF-8", CodePage::windows1250},
        {"tk_TM.UTF-8", CodePage::windows1250},
        {"ru_RU.UTF-8", CodePage::windows1251},
        {"uk_UA.UTF-8", CodePage::windows1251},
        {"be_BY.UTF-8", CodePage::windows1251},
        {"bg_BG.CP1251", CodePage::windows1251},
        {"sr_RS.UTF-8", CodePage::windows1251},
        {"sr_RS", CodePage::windows1251},
        {"bs_BA@cyrillic", CodePage::windows1251},
        {"mk_MK.UTF-8", CodePage::windows1251},
        {"kk_KZ.UTF-8", CodePage::windows1251},
        {"ky_KG.UTF-8", CodePage::windows1251},
        {"tt_RU.UTF-8", CodePage::windows1251},
        {"ba_RU.UTF-8", CodePage::windows1251},
        {"mn_MN.UTF-8", CodePage::windows1251},
        {"sah_RU.UTF-8", CodePage::windows1251},
        {"tg_TJ.UTF-8", CodePage::windows1251},
        {"az_AZ.UTF-8@cyrillic", CodePage::windows1251},
        {"uz_UZ.UTF-8@cyrillic", CodePage::windows1251},
        {"el_GR.UTF-8", CodePage::windows1253},
        {"el_CY", CodePage::windows1253},
        {"tr_TR.UTF-8", CodePage::windows1254},
        {"az_AZ.UTF-8", CodePage::windows1254},
        {"uz_UZ.UTF-8", CodePage::windows1254},
        {"et_EE.UTF-8", CodePage::windows1257},
        {"lv_LV.UTF-8", CodePage::windows1257},
        {"lt_LT.UTF-8", CodePage::windows1257},
        {"de_DE.UTF-8", CodePage::windows1252},
        {"en_US.UTF-8", CodePage::windows1252},
        {"fr_FR@euro", CodePage::windows1252},
        {"ja_JP.UTF-8", CodePage::windows1252},
        {"ltg_LV.UTF-8", CodePage::windows1257},
        {"PL_pl", CodePage::windows1250},
        // The modifier is read whatever its case.
        {"sr_RS@LATIN", CodePage::windows1250},
        {"SR_RS.UTF-8@Latin", CodePage::windows1250},
        {"uz_UZ@CYRILLIC", CodePage::windows1251},
        {"pl", CodePage::windows1250},
        {"ru.KOI8-R", CodePage::windows1251},
        {"C", CodePage::windows1252},
        {"C.UTF-8", CodePage::windows1252},
        {"POSIX", CodePage::windows1252},
        {"", CodePage::windows1252},
        {"@latin", CodePage::windows1252},
        {"_.@", CodePage::windows1252},
        {"plx_PL", CodePage::windows1252},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(codePageForLocale(c.locale), c.page);
    }
}

// Sets or unsets one variable for the length of a test, and restores it.
class ScopedVariable {
public:
    ScopedVariable(const char* variable, const char* value) : name(variable) {
        // The old value is copied before set runs, because the pointer from getenv may become
        // invalid once the variable changes.
        if (const char* old = std::getenv(variable)) {
            previous = old;
        }
        set(value);
    }
    // An empty optional means the variable was unset and is unset again; one holding "" restores a
    // variable that was set but empty.
    ~ScopedVariable() { set(previous ? previous->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void set(const char* value) {
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

    // Only the pointer is kept, and the destructor uses it again, so the name must outlive this
    // object; the string literals used here do.
    const char* name;
    std::optional<std::string> previous;
};

// For all, ctype and lang, nullptr unsets the variable and "" sets it to an empty value.
struct EnvironmentCase {
    const char* name;
    const char* all;
    const char* ctype;
    const char* lang;
    const char* expected;
};

TEST(CodePageChoice, TheLocaleNameFollowsTheCLibrarysOrder) {
    const EnvironmentCase cases[] = {
        {"LC_ALL first", "el_GR.UTF-8", "ru_RU.UTF-8", "pl_PL.UTF-8", "el_GR.UTF-8"},
        {"then LC_CTYPE", nullptr, "ru_RU.UTF-8", "pl_PL.UTF-8", "ru_RU.UTF-8"},
        {"then LANG", nullptr, nullptr, "pl_PL.UTF-8", "pl_PL.UTF-8"},
        {"an empty one does not count", "", "", "tr_TR.UTF-8", "tr_TR.UTF-8"},
        {"none", nullptr, nullptr, nullptr, ""},
    };
    for (const EnvironmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row controls all three variables, so the locale of whoever runs the tests cannot
        // leak in. They are restored at the end of each iteration, before the next row begins.
        const ScopedVariable all("LC_ALL", c.all);
        const ScopedVariable ctype("LC_CTYPE", c.ctype);
        const ScopedVariable lang("LANG", c.lang);
        EXPECT_EQ(characterLocaleName(), c.expected);
    }
}

} // namespace
