/*
 * Checks how iCalendar text is read into candidates, which can become day messages, and skipped
 * entries, each with a reason a user can read. An event that does not suit is skipped while the
 * others are still taken; text that is not a whole calendar throws ImportFileError and yields
 * nothing. Input comes from a fixture on disk, from small calendars put together here, and from
 * the exporter, whose output must be read back without loss.
 */
#include "exchange/ics_export.h"
#include "exchange/ics_import.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The macro has to be a string literal, since it is joined with "/" at compile time. A file that
// does not open is a non-fatal failure, because a fatal assertion cannot be used in a function
// that returns a value.
std::string fixture(const char* name) {
    QFile file(QStringLiteral(VANTRY_EXCHANGE_TEST_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// Each event passed in must end with CR LF, or END:VCALENDAR would run on from its last line.
std::string calendarWith(const std::string& events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n" + events +
           "END:VCALENDAR\r\n";
}

TEST(IcsImport, TakesTheYearlyAllDayEventsOfAFixtureAndSaysWhyNotTheOthers) {
    const FileReading reading = readCalendarFile(fixture("calendar.ics"), "calendar.ics");
    ASSERT_EQ(reading.candidates.size(), 3u);
    EXPECT_EQ(reading.candidates[0].date, (MonthDay{4, 15}));
    EXPECT_EQ(reading.candidates[0].text, QStringLiteral("Anna's birthday"));
    EXPECT_EQ(reading.candidates[0].origin, QStringLiteral("calendar.ics"));
    EXPECT_EQ(reading.candidates[1].date, (MonthDay{2, 29}));
    EXPECT_EQ(reading.candidates[2].date, (MonthDay{12, 24}));
    // Without UID or DTSTAMP, escapes undone.
    EXPECT_EQ(reading.candidates[2].text, QStringLiteral("Christmas Eve, at home"));
    // Reduced to pairs so that one comparison covers number, order, names and reasons, and prints
    // both lists when it fails.
    std::vector<std::pair<QString, QString>> skipped;
    for (const SkippedEntry& entry : reading.skipped) {
        skipped.emplace_back(entry.what, entry.reason);
    }
    const std::vector<std::pair<QString, QString>> expected = {
        {"“Summer time begins” (calendar.ics)", "moves by weekday"},
        {"“Summer time begins” (calendar.ics)", "is an exception of another event"},
        {"“Dentist” (calendar.ics)", "happens once"},
        {"“New year call” (calendar.ics)", "has a time of day"},
    };
    EXPECT_EQ(skipped, expected);
}

TEST(IcsImport, ReadsBackItsOwnExport) {
    // The first text holds a comma, a semicolon and a backslash, each of which the export escapes
    // and the import must turn back into one character.
    const std::vector<ExportedMessage> messages = {
        {"0101", "New year, again; and \\ more"}, {"0229", "Leap day"}, {"1231", "Last"}};
    const FileReading reading = readCalendarFile(calendarOf(messages, 0), "export.ics");
    ASSERT_EQ(reading.candidates.size(), 3u);
    EXPECT_TRUE(reading.skipped.empty());
    EXPECT_EQ(reading.candidates[0].text, QStringLiteral("New year, again; and \\ more"));
    EXPECT_EQ(reading.candidates[1].date, (MonthDay{2, 29}));
}

TEST(IcsImport, ListsTasksAndUnreadableEventsAsSkipped) {
    // Each entry fails for a different reason: the first is no event, the second has a good date
    // and rule but no summary, and the third has a start that is not a date. The entry without a
    // summary is listed under a substitute name.
    const FileReading reading = readCalendarFile(
        calendarWith("BEGIN:VTODO\r\nSUMMARY:Buy milk\r\nEND:VTODO\r\n"
                     "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:19850415\r\nRRULE:FREQ=YEARLY\r\n"
                     "END:VEVENT\r\n"
                     "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:2021-garbage\r\nRRULE:FREQ=YEARLY\r\n"
                     "SUMMARY:Bad start\r\nEND:VEVENT\r\n"),
        "t.ics");
    EXPECT_TRUE(reading.candidates.empty());
    ASSERT_EQ(reading.skipped.size(), 3u);
    EXPECT_EQ(reading.skipped[0].reason, QStringLiteral("is a task, not an event"));
    EXPECT_EQ(reading.skipped[1].what, QStringLiteral("“An event without a summary” (t.ics)"));
    EXPECT_EQ(reading.skipped[1].reason, QStringLiteral("has no summary"));
    // Just the beginning is compared; the detail in the parentheses may change without breaking
    // the test.
    EXPECT_TRUE(reading.skipped[2].reason.startsWith(QStringLiteral("cannot be read (")))
        << reading.skipped[2].reason.toStdString();
}

TEST(IcsImport, RefusesAFileThatIsNotWholeICalendar) {
    const std::string good = calendarWith("BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:19850415\r\n"
                                          "RRULE:FREQ=YEARLY\r\nSUMMARY:A\r\nEND:VEVENT\r\n");
    std::string many = "BEGIN:VCALENDAR\r\n";
    // The loop includes 20000 itself and so makes 20001 events, one more than the limit.
    for (int i = 0; i <= 20000; ++i) {
        many += "BEGIN:VEVENT\r\nEND:VEVENT\r\n";
    }
    many += "END:VCALENDAR\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // "another text" ends correctly, so its beginning alone can be at fault. The empty text lacks
    // both ends yet is reported for its beginning, so that check has to come before the one for a
    // cut file. The binary case gives its length because it ends in NUL bytes.
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() / 2),
         "t.ics is cut short (it does not end with END:VCALENDAR)"},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10),
         "t.ics is not a text file in UTF-8, so it is not iCalendar"},
        {"not UTF-8", "BEGIN:VCALENDAR\r\nSUMMARY:caf\xe9\r\nEND:VCALENDAR\r\n",
         "t.ics is not a text file in UTF-8, so it is not iCalendar"},
        {"another text", "Dear Anna,\r\nEND:VCALENDAR\r\n",
         "t.ics is not an iCalendar file (it does not begin with BEGIN:VCALENDAR)"},
        {"empty", "", "t.ics is not an iCalendar file (it does not begin with BEGIN:VCALENDAR)"},
        {"too many events", many, "t.ics holds more than 20000 events, more than an import takes"},
    };
    for (const Case& c : cases) {
        try {
            readCalendarFile(c.bytes, "t.ics");
            // Reached when nothing was thrown. Without it a calendar accepted by mistake would
            // pass unnoticed.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ImportFileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.name;
        }
    }
}

} // namespace
