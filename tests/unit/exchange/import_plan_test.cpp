/*
 * Checks how candidates from a reading are turned into a plan: days to write, texts kept out
 * because the day has a message, and texts skipped with a reason. Planning gets the present
 * messages through a function and returns the writes as data, so a map stands in for the settings
 * file and nothing is saved. Candidates are taken in order, and a later one meets what earlier
 * ones have already planned for the same day. The last test turns a plan into the text shown to
 * the user.
 */
#include "exchange/import_plan.h"
#include "exchange/import_report.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct Days {
    std::map<std::string, std::string> messages;
    // The function keeps a pointer to this object, which must outlive it. Days{}.reader() works as
    // an argument below because the temporary lives until the full call has ended. A day without a
    // message reads as an empty string.
    std::function<std::string(const std::string&)> reader() const {
        return [this](const std::string& key) {
            const auto found = messages.find(key);
            return found == messages.end() ? std::string() : found->second;
        };
    }
};

FileReading readingOf(std::vector<std::pair<MonthDay, QString>> dates) {
    FileReading reading;
    for (auto& [date, text] : dates) {
        reading.candidates.push_back({date, text, QStringLiteral("f.ics")});
    }
    return reading;
}

using Writes = std::vector<std::pair<std::string, std::string>>;

TEST(ImportPlan, AddsKeepsAppendsAndSkipsDuplicates) {
    // 1 January holds two messages joined by "; ", so a duplicate must be found among the parts
    // and not just by comparing the whole text.
    const Days days{{{"1224", "Eve"}, {"0101", "New year; Anna's birthday"}}};
    // Seven texts: two open empty days, two repeat a message the day has, and three meet a day
    // that is taken. For 1 March, 250 characters, the separator of 2 and the 12 of "too long now"
    // make 264, over the limit of 255.
    const FileReading reading = readingOf({
        {{4, 15}, "Anna's birthday"},
        {{12, 24}, "Christmas Eve"},
        {{1, 1}, "Anna's birthday"},
        {{4, 15}, "Anna's birthday"},
        {{4, 15}, "Ben's birthday"},
        {{3, 1}, QString(250, 'x')},
        {{3, 1}, "too long now"},
    });
    struct Case {
        bool append;
        std::size_t added, kept, skipped;
        // One entry per day with its final text, in the order in which the days were first
        // changed, not in the order of the year: 1 March comes last.
        Writes writes;
    };
    const Case cases[] = {
        {false, 2, 3, 2, Writes{{"0415", "Anna's birthday"}, {"0301", std::string(250, 'x')}}},
        {true, 2, 3, 2,
         Writes{{"0415", "Anna's birthday; Ben's birthday"},
                {"1224", "Eve; Christmas Eve"},
                {"0301", std::string(250, 'x')}}},
    };
    for (const Case& c : cases) {
        const ImportPlan plan = planImport(reading, days.reader(), CodePage::windows1252, c.append);
        EXPECT_EQ(plan.added.size(), c.added) << c.append;
        EXPECT_EQ(plan.kept.size(), c.kept) << c.append;
        EXPECT_EQ(plan.skipped.size(), c.skipped) << c.append;
        EXPECT_EQ(plan.writes, c.writes) << c.append;
        ASSERT_EQ(plan.skipped.size(), 2u);
        EXPECT_EQ(plan.skipped[0].reason, QStringLiteral("is already the message of 1 January"));
        EXPECT_EQ(plan.skipped[1].reason, QStringLiteral("is already the message of 15 April"));
        ASSERT_EQ(plan.kept.size(), 3u);
        EXPECT_EQ(plan.kept[0].dayMessage, QStringLiteral("Eve"));
        EXPECT_EQ(plan.kept[0].appended, c.append);
        // The text that does not fit is kept back in both modes; the append choice does not
        // shorten it to make room.
        EXPECT_FALSE(plan.kept[2].fits);
        EXPECT_FALSE(plan.kept[2].appended);
    }
}

TEST(ImportPlan, SkipsATextTheCodePageCannotHoldByName) {
    const FileReading reading = readingOf({{{4, 15}, "Łukasz's birthday"}, {{4, 16}, "Zoë"}});
    const ImportPlan plan = planImport(reading, Days{}.reader(), CodePage::windows1252, false);
    ASSERT_EQ(plan.skipped.size(), 1u);
    EXPECT_EQ(plan.skipped[0].what, QStringLiteral("“Łukasz's birthday” (f.ics)"));
    EXPECT_EQ(plan.skipped[0].reason,
              QStringLiteral("The character “Ł” (U+0141) cannot be stored in this calendar's files "
                             "(Windows-1252)."));
    // One text that cannot be stored does not stop the others. Ł is missing from Windows-1252 but
    // is the byte A3 in Windows-1250, so the same reading gives two writes below; ë is EB in both.
    EXPECT_EQ(plan.writes, (Writes{{"0416", "Zo\xeb"}}));

    const ImportPlan polish = planImport(reading, Days{}.reader(), CodePage::windows1250, false);
    EXPECT_EQ(polish.writes, (Writes{{"0415", "\xa3ukasz's birthday"}, {"0416", "Zo\xeb"}}));
}

// A single text of 300 characters on an empty day is shortened to 255 and still written, unlike an
// addition that does not fit.
TEST(ImportPlan, CutsALongTextTo255Characters) {
    const ImportPlan plan = planImport(readingOf({{{5, 5}, QString(300, 'y')}}), Days{}.reader(),
                                       CodePage::windows1252, false);
    EXPECT_EQ(plan.writes, (Writes{{"0505", std::string(255, 'y')}}));
}

TEST(ImportPlan, PrintsTheThreeLists) {
    const Days days{{{"1224", "Eve"}}};
    FileReading reading = readingOf({{{2, 29}, "Leap"}, {{12, 24}, "Christmas Eve"}});
    // A skip noted while the file was read must pass through the plan and appear in the printed
    // list.
    reading.skipped.push_back({"“Dentist” (f.ics)", "happens once"});
    EXPECT_EQ(planText(planImport(reading, days.reader(), CodePage::windows1252, true)),
              QStringLiteral("Added (1):\n"
                             "  29 February: Leap (f.ics)\n"
                             "Kept, the day already has a message (1):\n"
                             "  24 December: Christmas Eve (f.ics); the day has “Eve”, appended "
                             "to it\n"
                             "Skipped (1):\n"
                             "  “Dentist” (f.ics): happens once\n"));
}

} // namespace
