/*
 * Checks how day messages, keyed by month and day such as "0229", are stored in the DATES section
 * of a settings file. Single writes, clears and reads go through one TIniFile, and the raw bytes
 * are compared as well, so that line order and line ends count. A batch write must leave the same
 * file as the single writes in the same order, or fail as a whole.
 */
#include "store/date_messages.h"
#include "store/profile.h"
#include "store/store_errors.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class DateMessagesTest : public StoreTest {
protected:
    // Declared before ini, which is built from it: members are initialised in the order of their
    // declaration.
    std::string iniPath = temp.path("VCalend.INI");
    TIniFile ini{iniPath};
};

TEST_F(DateMessagesTest, StoresReplacesAndClearsADaysMessage) {
    WriteDateMessage(ini, "0229", "Leap day");
    EXPECT_EQ(ReadDateMessage(ini, "0229"), "Leap day");
    WriteDateMessage(ini, "0229", "Leap day again");
    EXPECT_EQ(ReadDateMessage(ini, "0229"), "Leap day again");

    ClearDateMessage(ini, "0229");
    // Clearing keeps the key with an empty value, so the next write fills the same line.
    EXPECT_EQ(readBytes(iniPath), "[DATES]\r\n0229=\r\n");
    EXPECT_EQ(ReadDateMessage(ini, "0229"), "");

    WriteDateMessage(ini, "0229", "Back");
    EXPECT_EQ(readBytes(iniPath), "[DATES]\r\n0229=Back\r\n");
}

TEST_F(DateMessagesTest, ReadsOnlySectionDates) {
    // The section name is matched whatever its case: [dates] serves 0102, while 0101 stands only
    // under [SETTINGS] and reads as empty.
    writeBytes(iniPath, "[SETTINGS]\r\n0101=not a message\r\n[dates]\r\n0102=message\r\n");
    EXPECT_EQ(ReadDateMessage(ini, "0101"), "");
    EXPECT_EQ(ReadDateMessage(ini, "0102"), "message");
}

} // namespace

namespace {

TEST_F(DateMessagesTest, WritesSeveralDaysInOneSaveAsSingleWritesWould) {
    const std::string before = "[SETTINGS]\r\nScrollSpeed=100\r\n[DATES]\r\n0101=Old\r\n";
    const std::vector<std::pair<std::string, std::string>> messages = {
        {"0101", "New year"}, {"0229", "Leap day"}, {"1224", "Eve"}, {"0229", "Leap day 2"}};
    writeBytes(iniPath, before);
    for (const auto& [key, text] : messages) {
        WriteDateMessage(ini, key, text);
    }
    const std::string oneByOne = readBytes(iniPath);

    writeBytes(iniPath, before);
    WriteDateMessages(ini, messages);
    EXPECT_EQ(readBytes(iniPath), oneByOne);
    EXPECT_EQ(oneByOne, "[SETTINGS]\r\nScrollSpeed=100\r\n[DATES]\r\n0101=New year\r\n"
                        "0229=Leap day 2\r\n1224=Eve\r\n");
}

// A directory where the file should be stands for any write failure, root included: nothing
// of the batch is written and the error names the file.
TEST_F(DateMessagesTest, WritesNoneOfSeveralDaysWhenTheSaveFails) {
    const std::string blocked = temp.path("blocked");
    ASSERT_EQ(::mkdir(blocked.c_str(), 0755), 0);
    TIniFile blockedIni(blocked);
    try {
        WriteDateMessages(blockedIni, {{"0101", "a"}, {"0102", "b"}});
        FAIL() << "no error";
    } catch (const ProfileWriteError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + blocked);
    }
    EXPECT_TRUE(directoryEntries(blocked).empty());
}

} // namespace
