/*
 * Checks that the message for a date is looked up in the [DATES] section of VCalend.INI by month
 * and day, decoded with the code page in force, and made fit for display. The fixture gives each
 * DayMessage test its own temporary folder, which a test fills before it calls dayMessage. The
 * other two suites touch no files: one replaces control characters, the other splits a message
 * between a notification's summary and body according to the service's capabilities.
 */
#include "core/text_codec.h"
#include "exchange/today_message.h"
#include "exchange/today_notification.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

class DayMessage : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the six X's, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/vantry-day-message.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        // File names are appended to the folder without a separator, so the slash belongs to it.
        folder = std::string(pattern) + "/";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void writeSettings(const std::string& bytes) const {
        // Binary mode leaves CR LF and the non-UTF-8 letters untouched. The temporary stream
        // closes at the end of the statement, so the file is complete before dayMessage reads it.
        std::ofstream(folder + "VCalend.INI", std::ios::binary) << bytes;
    }

    std::string folder;
};

TEST_F(DayMessage, IsReadUnderTheCalendarsDayKey) {
    writeSettings("[SETTINGS]\r\nScrollSpeed=100\r\n[DATES]\r\n0228=Eve\r\n0229=Leap day\r\n"
                  "0301=Spring\r\n1224=\r\n");
    const ScopedFilesCodePage page(CodePage::windows1252);
    struct Case {
        const char* name;
        TDateTime day;
        const char* message;
    };
    // The key is month and day without a year: 1 March reads 0301 in leap and common years alike.
    // Adding 0.99 moves the time to shortly before midnight of the same day.
    const Case cases[] = {
        {"29 February of a leap year", encodeDate(2024, 2, 29), "Leap day"},
        {"the day before", encodeDate(2023, 2, 28), "Eve"},
        {"1 March of a common year, where no 29 February was", encodeDate(2023, 3, 1), "Spring"},
        {"a time of day is no other day", encodeDate(2024, 3, 1) + 0.99, "Spring"},
        {"a removed message", encodeDate(2026, 12, 24), ""},
        {"a day without a key", encodeDate(2026, 1, 1), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dayMessage(folder, c.day), QString::fromUtf8(c.message)) << c.name;
    }
}

TEST_F(DayMessage, IsDecodedFromTheFilesCodePage) {
    writeSettings("[DATES]\r\n0101=\xcf\xf0\xe8\xe2\xe5\xf2 \x80\r\n");
    {
        // Byte 0xCF is П in Windows-1251 and Ï in Windows-1252. The block ends this page's scope
        // before the next page is set.
        const ScopedFilesCodePage page(CodePage::windows1251);
        EXPECT_EQ(dayMessage(folder, encodeDate(2025, 1, 1)), QString::fromUtf8("Привет Ђ"));
    }
    const ScopedFilesCodePage page(CodePage::windows1252);
    EXPECT_EQ(dayMessage(folder, encodeDate(2025, 1, 1)), QString::fromUtf8("Ïðèâåò €"));
}

TEST_F(DayMessage, IsEmptyWithoutASettingsFileAndReadingWritesNothing) {
    EXPECT_EQ(dayMessage(folder, encodeDate(2025, 1, 1)), QString());
    EXPECT_EQ(dayMessage(folder + "missing/", encodeDate(2025, 1, 1)), QString());
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_FALSE(std::filesystem::exists(folder + "missing"));
}

TEST(ShownMessage, ControlCharactersCannotSteerATerminal) {
    // U+009B and NUL are appended as QChars: the first is a control character above 0x7F, and a
    // NUL inside the literal would end it early.
    const QString text = QString::fromUtf8("a\x1b[31mb\tc\r\nd\x7f") + QChar(0x9b) + QChar(0x0) +
                         QString::fromUtf8("é€");
    EXPECT_EQ(withoutControlCharacters(text),
              QString::fromUtf8("a\xef\xbf\xbd[31mb\tc\xef\xbf\xbd\xef\xbf\xbd"
                                "d\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"
                                "é€"));
}

TEST(DayNotificationText, FitsWhatTheServiceShows) {
    const QString message = QStringLiteral("Tom & Jerry <3 \"both\" \x1b");
    const TDateTime day = encodeDate(2024, 2, 29);
    struct Case {
        const char* name;
        QStringList capabilities;
        QString summary;
        QString body;
    };
    const Case cases[] = {
        {"plain body",
         {"actions", "body"},
         "Thursday 29 February 2024",
         "Tom & Jerry <3 \"both\" \uFFFD"},
        {"body read as markup",
         {"body", "body-markup", "icon-static"},
         "Thursday 29 February 2024",
         "Tom &amp; Jerry &lt;3 \"both\" \uFFFD"},
        {"no body shown", {"icon-static"}, "Tom & Jerry <3 \"both\" \uFFFD", ""},
        {"no capabilities at all", {}, "Tom & Jerry <3 \"both\" \uFFFD", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DayNotification notification = dayNotification(message, day, c.capabilities);
        EXPECT_EQ(notification.summary, c.summary);
        EXPECT_EQ(notification.body, c.body);
    }
}

} // namespace
