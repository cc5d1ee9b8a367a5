/*
 * Follows contact data through three stages: a date string becomes a MonthDay with an optional
 * year, raw bytes become cards with decoded properties, and a whole contacts file becomes
 * candidates plus a list of skipped entries. A file broken in structure is refused with an
 * ImportFileError that names the file and, where there is one, the line. A bad date or a missing
 * name inside a sound file costs just that entry, which is reported with its reason while the rest
 * is still read.
 */
#include "exchange/vcard_dates.h"
#include "exchange/vcard_import.h"
#include "exchange/vcard_reader.h"

#include <gtest/gtest.h>

namespace {

TEST(VCardDates, ReadsEveryCommonForm) {
    struct Case {
        const char* value;
        std::optional<int> omittedYear;
        std::optional<MonthDay> day;
        std::optional<int> year;
        const char* problem;
    };
    // An empty year beside a filled day means the year is unknown. Years 1604 and 0000 count as
    // unknown even when the card does not say so, while 1972 is dropped because omittedYear names
    // it. The day is still checked: 29 February passes without a year or with 1604, a leap year,
    // but fails with 1900, which is divisible by 100 and not by 400.
    const Case cases[] = {
        {"19850415", {}, MonthDay{4, 15}, 1985, ""},
        {"1985-04-15", {}, MonthDay{4, 15}, 1985, ""},
        {"--0415", {}, MonthDay{4, 15}, {}, ""},
        {"--04-15", {}, MonthDay{4, 15}, {}, ""},
        {"1604-04-15", 1604, MonthDay{4, 15}, {}, ""},
        {"1604-04-15", {}, MonthDay{4, 15}, {}, ""},
        {"16040415", {}, MonthDay{4, 15}, {}, ""},
        {"0000-04-15", {}, MonthDay{4, 15}, {}, ""},
        {"1972-04-15", 1972, MonthDay{4, 15}, {}, ""},
        {"1985-04-15T00:00:00Z", {}, MonthDay{4, 15}, 1985, ""},
        {"19850415T120000", {}, MonthDay{4, 15}, 1985, ""},
        {" 1985-04-15 ", {}, MonthDay{4, 15}, 1985, ""},
        {"2000-02-29", {}, MonthDay{2, 29}, 2000, ""},
        {"--0229", {}, MonthDay{2, 29}, {}, ""},
        {"1604-02-29", 1604, MonthDay{2, 29}, {}, ""},
        {"1999-02-29", {}, {}, {}, "is an impossible date"},
        {"1900-02-29", {}, {}, {}, "is an impossible date"},
        {"--0230", {}, {}, {}, "is an impossible date"},
        {"2021-04-31", {}, {}, {}, "is an impossible date"},
        {"2021-13-01", {}, {}, {}, "is an impossible date"},
        {"2021-00-10", {}, {}, {}, "is an impossible date"},
        {"--04", {}, {}, {}, "is not a date of a form that is read"},
        {"---15", {}, {}, {}, "is not a date of a form that is read"},
        {"1985-04", {}, {}, {}, "is not a date of a form that is read"},
        {"15.04.1985", {}, {}, {}, "is not a date of a form that is read"},
        {"1985-4-15", {}, {}, {}, "is not a date of a form that is read"},
        {"", {}, {}, {}, "is not a date of a form that is read"},
    };
    for (const Case& c : cases) {
        const VCardDate date = vCardDateOf(c.value, c.omittedYear);
        EXPECT_EQ(date.day, c.day) << c.value;
        EXPECT_EQ(date.year, c.year) << c.value;
        EXPECT_EQ(date.problem, c.problem) << c.value;
    }
}

// Reads a card's first FN property as decoded text and gives an empty string when there is none.
// It returns a value, so it cannot use ASSERT_EQ, which needs a void function: after a wrong count
// it carries on with the first card.
QString nameOf(const std::string& card) {
    const std::vector<VCard> cards = readVCards(card, QStringLiteral("t.vcf"));
    EXPECT_EQ(cards.size(), 1u);
    for (const VCardProperty& property : cards.front().properties) {
        if (property.name == "FN") {
            bool ok = false;
            return vCardText(property, ok);
        }
    }
    return {};
}

TEST(VCardReader, UnfoldsAndDecodesNames) {
    struct Case {
        const char* name;
        std::string card;
        QString fn;
    };
    // Unfolding depends on the version. Before 4.0 and 3.0 lines are joined, one blank or tab is
    // removed, so "Sm" and " ith" give "Smith"; 2.1 keeps the blank, so "Anna" and " Smith" stay
    // two words. In quoted-printable the "=" at the line end is a soft break, and C3 and A9 on
    // either side of it must be joined before they decode to é. The base64 picture goes on in an
    // unindented line and stops at the empty one.
    const Case cases[] = {
        {"3.0 folding drops the blank",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna Sm\r\n ith\r\nEND:VCARD\r\n", "Anna Smith"},
        {"4.0 folding with a tab", "BEGIN:VCARD\nVERSION:4.0\nFN:Anna\n\t Smith\nEND:VCARD\n",
         "Anna Smith"},
        {"2.1 folding keeps the blank",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Anna\r\n Smith\r\nEND:VCARD\r\n", "Anna Smith"},
        {"quoted-printable with a soft break",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ren=C3=\r\n"
         "=A9e Dupont\r\nEND:VCARD\r\n",
         QStringLiteral("Renée Dupont")},
        {"2.1 bare QUOTED-PRINTABLE and Latin-1",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Fran=E7ois\r\n"
         "END:VCARD\r\n",
         QStringLiteral("François")},
        {"Windows-1250",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=windows-1250:\xa3ukasz\r\n"
         "END:VCARD\r\n",
         QStringLiteral("Łukasz")},
        {"no charset, not UTF-8", "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Andr\xe9\r\nEND:VCARD\r\n",
         QStringLiteral("André")},
        {"escapes", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Smith\\, Anna\\; Jr\\\\\r\nEND:VCARD\r\n",
         QStringLiteral("Smith, Anna; Jr\\")},
        {"a group and lower case",
         "begin:vcard\r\nversion:3.0\r\nitem1.fn;type=x:Anna\r\nend:vcard\r\n", "Anna"},
        {"a base64 picture without blanks",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nPHOTO;ENCODING=BASE64;TYPE=JPEG:AAAA\r\nBBBB\r\n"
         "\r\nFN:Anna\r\nEND:VCARD\r\n",
         "Anna"},
        {"a nested card is passed over",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nAGENT:\r\nBEGIN:VCARD\r\nFN:Agent\r\nEND:VCARD\r\n"
         "FN:Anna\r\nEND:VCARD\r\n",
         "Anna"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nameOf(c.card), c.fn) << c.name;
    }
}

TEST(VCardReader, RefusesABrokenFileNamingTheLine) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {"broken folding", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nSmith\r\nEND:VCARD\r\n",
         "t.vcf line 4: a line that is neither a property nor the continuation of one (broken "
         "folding?)"},
        {"cut short", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nBDAY:1985",
         "t.vcf line 4: the file ends inside the card begun on line 1 (it is cut short)"},
        {"text outside a card", "FN:Anna\r\n", "t.vcf line 1: text outside any card"},
        {"no card", "\r\n\r\n", "t.vcf holds no vCard (no BEGIN:VCARD)"},
        {"binary", std::string("BEGIN:VCARD\r\n\x01\x02\xff\x00zz", 17),
         "t.vcf line 2: a line that is neither a property nor the continuation of one (broken "
         "folding?)"},
    };
    for (const Case& c : cases) {
        try {
            readVCards(c.bytes, QStringLiteral("t.vcf"));
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test through the framework.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ImportFileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.name;
        }
    }
}

TEST(VCardImport, GivesBirthdaysAndAnniversariesByName) {
    const std::string bytes =
        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Anna\r\nBDAY:--0415\r\n"
        "ANNIVERSARY:20010930\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Ben;;Dr.;\r\n"
        "X-ANNIVERSARY:1999-02-29\r\nBDAY;VALUE=text:unknown\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nTEL:1\r\nBDAY:1980-01-01\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:No dates\r\nEND:VCARD\r\n";
    const FileReading reading = readContactsFile(bytes, QStringLiteral("c.vcf"));
    // The sizes are asserted, not just expected, because the lines below index into the vectors.
    ASSERT_EQ(reading.candidates.size(), 2u);
    EXPECT_EQ(reading.candidates[0].date, (MonthDay{4, 15}));
    EXPECT_EQ(reading.candidates[0].text, QStringLiteral("Anna's birthday"));
    EXPECT_EQ(reading.candidates[1].date, (MonthDay{9, 30}));
    EXPECT_EQ(reading.candidates[1].text, QStringLiteral("Anna's anniversary"));
    ASSERT_EQ(reading.skipped.size(), 3u);
    // N lists family name, given name, further names, prefix and suffix, so "Smith;Ben;;Dr.;" is
    // put in order as "Dr. Ben Smith". Its two dates are skipped one by one, in the order they
    // have in the card.
    EXPECT_EQ(reading.skipped[0].what, QStringLiteral("Dr. Ben Smith (c.vcf)"));
    EXPECT_EQ(reading.skipped[0].reason,
              QStringLiteral("the anniversary “1999-02-29” is an impossible date"));
    EXPECT_EQ(reading.skipped[1].reason, QStringLiteral("the birthday “unknown” is not a date"));
    EXPECT_EQ(reading.skipped[2].what, QStringLiteral("The card on line 13 (c.vcf)"));
    EXPECT_EQ(reading.skipped[2].reason, QStringLiteral("has no name (FN or N)"));
}

} // namespace
