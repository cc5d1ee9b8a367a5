/*
 * Checks the iCalendar text made from day messages, and which messages are picked for it from a
 * settings file. Generated text is examined in two forms: as physical lines, for line ends, length
 * and whole characters, and unfolded, for the properties themselves. The last test works one step
 * earlier, on the selection, ordering and decoding of the stored messages that calendarOf() takes
 * as its input.
 */
#include "exchange/ics_export.h"
#include "store/date_messages.h"
#include "store/profile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Splits at CR LF pairs alone, so a stray CR or LF stays inside a line where a test can find it.
// Folded lines keep their leading blank.
std::vector<std::string> physicalLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            // Text after the last CR LF still counts as a line, so an unfinished ending is not
            // lost.
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A character cut in two decodes to the replacement character, and encoding that again gives other
// bytes than the line had. Either check reveals a fold inside a character.
bool isWholeUtf8(const std::string& line) {
    return QString::fromUtf8(line).toUtf8().toStdString() == line &&
           !QString::fromUtf8(line).contains(QChar::ReplacementCharacter);
}

// Undoes folding: a line that starts with a blank or tab loses that one character and joins the
// line before it, so "SUMMARY:ab" and " cd" become "SUMMARY:abcd". Other lines are separated by
// LF, which keeps the expected texts short.
std::string unfolded(const std::string& text) {
    std::string out;
    for (const std::string& line : physicalLines(text)) {
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            out += line.substr(1);
        } else {
            if (!out.empty()) {
                out += '\n';
            }
            out += line;
        }
    }
    return out;
}

TEST(IcsExport, WritesOneYearlyAllDayEventPerMessage) {
    // The second argument is a time in seconds since 1970. 365 days of 86400 seconds lead to 1
    // January 1971, the DTSTAMP expected below.
    const std::string text =
        calendarOf({{"0415", "Anna's birthday"}, {"0229", "Leap day"}}, 86400 * 365);
    const std::string expectedStart = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
    EXPECT_EQ(text.substr(0, expectedStart.size()), expectedStart);
    const std::string lines = unfolded(text);
    // DTEND is the first day after the event, so one day runs from the 15th to the 16th, and the
    // leap day from 29 February to 1 March. The leap day also starts in 1904 and names its month
    // and day in the rule.
    EXPECT_NE(lines.find("BEGIN:VEVENT\nUID:day-0415@vantry-calendar\nDTSTAMP:19710101T000000Z\n"
                         "DTSTART;VALUE=DATE:19000415\nDTEND;VALUE=DATE:19000416\n"
                         "RRULE:FREQ=YEARLY\nSUMMARY:Anna's birthday\n"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("UID:day-0229@vantry-calendar\nDTSTAMP:19710101T000000Z\n"
                         "DTSTART;VALUE=DATE:19040229\nDTEND;VALUE=DATE:19040301\n"
                         "RRULE:FREQ=YEARLY;BYMONTHDAY=29;BYMONTH=2\nSUMMARY:Leap day\n"),
              std::string::npos)
        << lines;
    EXPECT_EQ(text.substr(text.size() - 15), "END:VCALENDAR\r\n");
    // CR LF only: no line end of another kind hides in the text.
    for (const std::string& line : physicalLines(text)) {
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    }
}

TEST(IcsExport, EscapesTextAndFoldsBetweenWholeCharacters) {
    struct Case {
        const char* name;
        std::string summary;
        std::string escaped;
    };
    const std::string euros(120, 'x');
    // "SUMMARY:" takes 8 of the 75 bytes and leaves 67. Twenty-two three-byte signs fill 66, so a
    // cut at 75 would split the next one; with an x in front, 1 + 66 fits exactly. The two cases
    // thus put the limit inside a character and between two.
    const Case cases[] = {
        {"separators", "a,b;c\\d", "a\\,b\\;c\\\\d"},
        {"two-byte letters", std::string(200, 'x') + "ééééééééééééééééééééééééééééééééééééééé",
         std::string(200, 'x') + "ééééééééééééééééééééééééééééééééééééééé"},
        {"three-byte signs", "€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€",
         "€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€"},
        {"offset by one", "x€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€",
         "x€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€"},
        {"Greek and Cyrillic", "Καλή χρονιά Καλή χρονιά Καλή χρονιά Ура Ура Ура Ура Ура Ура Ура",
         "Καλή χρονιά Καλή χρονιά Καλή χρονιά Ура Ура Ура Ура Ура Ура Ура"},
        {"a control character",
         "a\x01"
         "b",
         "a b"},
    };
    for (const Case& c : cases) {
        const std::string text = calendarOf({{"0101", c.summary}}, 0);
        for (const std::string& line : physicalLines(text)) {
            // The limit counts bytes, not characters, and size() gives bytes. The blank that opens
            // a continuation is included.
            EXPECT_LE(line.size(), 75u) << c.name << ": " << line;
            EXPECT_TRUE(isWholeUtf8(line)) << c.name << ": " << line;
        }
        EXPECT_NE(unfolded(text).find("\nSUMMARY:" + c.escaped + "\n"), std::string::npos)
            << c.name << "\n"
            << unfolded(text);
    }
}

TEST(IcsExport, TakesTheDaysMessagesInTheOrderOfTheYearDecodedFromTheCodePage) {
    QTemporaryDir dir;
    TIniFile ini(dir.filePath("VCalend.INI").toStdString());
    // Written out of order on purpose: 24 December goes in first but must come out after 1
    // January.
    WriteDateMessage(ini, "1224", "Eve");
    WriteDateMessage(ini, "0101",
                     "\xaf"
                     "aba"); // Ż in Windows-1250
    // Four entries that must not be exported: an empty message, a cleared one, a day that does not
    // exist, and a key that looks like a day but lies in another section.
    WriteDateMessage(ini, "0102", "");
    ClearDateMessage(ini, "0103");
    ini.writeString("DATES", "0230", "no such day");
    ini.writeString("SETTINGS", "0105", "not a message");

    const std::vector<ExportedMessage> messages = messagesForExport(ini, CodePage::windows1250);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].key, "0101");
    EXPECT_EQ(messages[0].summary, "Żaba");
    EXPECT_EQ(messages[1].key, "1224");
    EXPECT_EQ(messages[1].summary, "Eve");
    EXPECT_EQ(eventUidOf("1224"), "day-1224@vantry-calendar");
}

} // namespace
