/*
 * Checks that a day's message is kept under its four-digit key in section DATES of the settings
 * file, through writing, replacing, clearing and reading.
 */
#include "store/date_messages.h"
#include "store/profile.h"
#include "store_test_support.h"

#include <gtest/gtest.h>

namespace {

class DateMessagesTest : public StoreTest {
protected:
    std::string iniPath = temp.path("VCalend.INI");
    TIniFile ini{iniPath};
};

TEST_F(DateMessagesTest, StoresReplacesAndClearsADaysMessage) {
    WriteDateMessage(ini, "0229", "Leap day");
    EXPECT_EQ(ReadDateMessage(ini, "0229"), "Leap day");
    WriteDateMessage(ini, "0229", "Leap day again");
    EXPECT_EQ(ReadDateMessage(ini, "0229"), "Leap day again");

    // Clearing keeps the key with an empty value, so it reads like a missing one, and the next
    // write fills the same line.
    ClearDateMessage(ini, "0229");
    EXPECT_EQ(readBytes(iniPath), "[DATES]\r\n0229=\r\n");
    EXPECT_EQ(ReadDateMessage(ini, "0229"), "");

    WriteDateMessage(ini, "0229", "Back");
    EXPECT_EQ(readBytes(iniPath), "[DATES]\r\n0229=Back\r\n");
}

TEST_F(DateMessagesTest, ReadsOnlySectionDates) {
    // The lower-case section name must still be found.
    writeBytes(iniPath, "[SETTINGS]\r\n0101=not a message\r\n[dates]\r\n0102=message\r\n");
    EXPECT_EQ(ReadDateMessage(ini, "0101"), "");
    EXPECT_EQ(ReadDateMessage(ini, "0102"), "message");
}

} // namespace
