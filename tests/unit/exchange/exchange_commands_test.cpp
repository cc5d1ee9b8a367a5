/*
 * Runs the import and export commands against real files in a temporary folder and compares exit
 * status, printed text and the bytes of the settings file. The fixture supplies one folder, one
 * settings object and two output streams, which the commands of a test share, so text piles up in
 * the streams until a test clears it. Calendar text goes in through write(), a command turns it
 * into day messages, and read() shows what reached the disk. Refused imports must leave the
 * settings file as it was, down to the byte.
 */
#include "exchange/exchange_commands.h"
#include "store/date_messages.h"
#include "store/profile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ExchangeCommandsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    // The order of these members matters: they are initialised from top to bottom, path() needs
    // dir, and ini needs iniPath. Moving dir below them would use it before it is constructed.
    std::string iniPath = path("VCalend.INI");
    TIniFile ini{iniPath};
    std::ostringstream out;
    std::ostringstream err;

    // A fatal assertion needs a function that returns void, and it leaves this helper only, not
    // the test that called it.
    void write(const std::string& name, const std::string& bytes) {
        QFile file(QString::fromStdString(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::string read(const std::string& name) {
        QFile file(QString::fromStdString(name));
        // The marker tells an absent file from an empty one, so a test can prove that the settings
        // file was not even created.
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
    }
    int import(const std::vector<std::string>& files, bool writeIt, bool append = false) {
        return importCommand(ini, CodePage::windows1252, files, writeIt, append, out, err);
    }
};

const std::string kCalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n"
                              "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:19850415\r\nRRULE:FREQ=YEARLY\r\n"
                              "SUMMARY:Anna's birthday\r\nEND:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nDTSTART;VALUE=DATE:20001224\r\nRRULE:FREQ=YEARLY\r\n"
                              "SUMMARY:Christmas Eve\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

TEST_F(ExchangeCommandsTest, DryRunPrintsTheListsAndWritesNothing) {
    write(path("a.ics"), kCalendar);
    EXPECT_EQ(import({path("a.ics")}, false), 0) << err.str();
    EXPECT_EQ(out.str(), "Added (2):\n"
                         "  15 April: Anna's birthday (a.ics)\n"
                         "  24 December: Christmas Eve (a.ics)\n"
                         "Kept, the day already has a message (0):\n"
                         "Skipped (0):\n"
                         "Nothing was written (--dry-run).\n");
    // The file did not exist before the run, so even an empty one would show that the dry run had
    // saved something.
    EXPECT_EQ(read(iniPath), "<missing>");
}

TEST_F(ExchangeCommandsTest, YesWritesOnceAndASecondImportAddsNothing) {
    write(iniPath, "[SETTINGS]\r\nShowNotes=0\r\n[DATES]\r\n1224=Eve\r\n");
    write(path("a.ics"), kCalendar);
    EXPECT_EQ(import({path("a.ics")}, true), 0) << err.str();
    // The calendar has two events, but 24 December already holds "Eve". Without the append choice
    // that day is kept as it is, which leaves 15 April as the one day written.
    EXPECT_NE(out.str().find("1 day written.\n"), std::string::npos) << out.str();
    const std::string once = "[SETTINGS]\r\nShowNotes=0\r\n[DATES]\r\n1224=Eve\r\n"
                             "0415=Anna's birthday\r\n";
    EXPECT_EQ(read(iniPath), once);

    // Without this the searches below could match text left over from the first import.
    out.str("");
    EXPECT_EQ(import({path("a.ics")}, true), 0);
    EXPECT_NE(out.str().find("Skipped (1):\n  “Anna's birthday” (a.ics): is already the message "
                             "of 15 April\n"),
              std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("Nothing to write.\n"), std::string::npos) << out.str();
    EXPECT_EQ(read(iniPath), once);
    // With the append choice Christmas Eve joins the day's message, once.
    for (int run = 0; run < 2; ++run) {
        // The first pass joins the text to "Eve". The second finds "Christmas Eve" among the parts
        // of "Eve; Christmas Eve" and must leave the file alone.
        EXPECT_EQ(import({path("a.ics")}, true, true), 0);
        EXPECT_EQ(read(iniPath),
                  "[SETTINGS]\r\nShowNotes=0\r\n[DATES]\r\n1224=Eve; Christmas Eve\r\n"
                  "0415=Anna's birthday\r\n");
    }
}

TEST_F(ExchangeCommandsTest, ExportThenImportIntoAnEmptyFolderGivesTheSameDates) {
    std::string dates = "[DATES]\r\n";
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            // 2000 is a leap year, so 29 February gets a message too. Days such as 30 February or
            // 31 April are invalid and skipped, which leaves 366 keys.
            const QDate date(2000, month, day);
            if (!date.isValid()) {
                continue;
            }
            const std::string key = date.toString(QStringLiteral("MMdd")).toStdString();
            // The comma, semicolon and backslash have to be escaped in iCalendar text and restored
            // on import. The bytes E9 and 80 are é and € in Windows-1252, so they must pass
            // through UTF-8 and come back as the same single bytes.
            dates += key + "=Day " + key + ", with; a\\back \xe9\x80\r\n";
        }
    }
    write(iniPath, dates);
    ASSERT_EQ(exportCalendarCommand(ini, CodePage::windows1252, path("out.ics"), 0, out, err), 0);

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("empty")));
    TIniFile empty(path("empty/VCalend.INI"));
    ASSERT_EQ(importCommand(empty, CodePage::windows1252, {path("out.ics")}, true, false, out, err),
              0)
        << err.str();
    // Comparing whole files checks the order of the days and the line ends as well as the texts.
    EXPECT_EQ(read(path("empty/VCalend.INI")), dates);
}

TEST_F(ExchangeCommandsTest, RefusesBadInputWholeAndWritesNothing) {
    const std::string before = "[DATES]\r\n0101=Keep me\r\n";
    write(iniPath, before);
    write(path("good.ics"), kCalendar);
    // The first 150 bytes hold the whole first event and one letter of the second. A complete
    // event before the cut must not be imported either.
    write(path("cut.ics"), kCalendar.substr(0, 150));
    // The length is given because the bytes include NULs, at which a plain C string would end. The
    // literal is split after \x7f because the E of ELF would otherwise be read as another hex
    // digit.
    write(path("garbage.ics"), std::string("\x7f"
                                           "ELF\x02\x01\x01\0\0\0",
                                           10));
    // The fourth line, "Smith", has no colon to make it a property and no leading blank to make it
    // a continuation.
    write(path("broken.vcf"), "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nSmith\r\nEND:VCARD\r\n");
    write(path("notes.txt"), "Just some notes\r\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ics")));
    // 100 MB that take no room: refused before it is read whole.
    write(path("huge.ics"), "");
    ASSERT_EQ(::truncate(path("huge.ics").c_str(), 100L * 1024 * 1024), 0);
    struct Case {
        const char* file;
        std::string message;
    };
    const Case cases[] = {
        {"cut.ics", "cut.ics is cut short (it does not end with END:VCALENDAR)"},
        {"garbage.ics", "garbage.ics is not a text file in UTF-8, so it is not iCalendar"},
        {"broken.vcf", "broken.vcf line 4: a line that is neither a property nor the "
                       "continuation of one (broken folding?)"},
        {"notes.txt", "notes.txt is neither an iCalendar nor a vCard file"},
        {"missing.ics", path("missing.ics") + " does not exist"},
        {"folder.ics", path("folder.ics") + " is not a file"},
        {"huge.ics", path("huge.ics") + " is larger than 4 MB, more than an import reads"},
    };
    for (const Case& c : cases) {
        // The stream is shared by all the cases, and the comparison below expects this case's
        // message alone.
        err.str("");
        // The good file first: a bad one after it still stops the whole import.
        EXPECT_EQ(import({path("good.ics"), path(c.file)}, true), 1) << c.file;
        EXPECT_EQ(err.str(), "vantry-calendar: " + c.message + "; nothing was imported\n")
            << c.file;
        EXPECT_EQ(read(iniPath), before) << c.file;
    }
}

// Root reads any file, so the unreadable file is read as an unprivileged user.
TEST_F(ExchangeCommandsTest, RefusesAFileThatCannotBeRead) {
    write(path("secret.ics"), kCalendar);
    ASSERT_EQ(::chmod(path("secret.ics").c_str(), 0), 0);
    // The unprivileged user must be able to enter the folder; otherwise the test would meet the
    // folder's permissions before those of the file.
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0777), 0);
    // The identity is dropped in a child so that the test process keeps its own. The child leaves
    // through _exit, which skips destructors and exit handlers; a normal return would run the rest
    // of the tests twice and remove the temporary folder under the parent.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, because after setuid the process would no longer have the right to
        // change it.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(3);
        }
        std::ostringstream childOut;
        std::ostringstream childErr;
        TIniFile childIni(iniPath);
        const int status = importCommand(childIni, CodePage::windows1252, {path("secret.ics")},
                                         true, false, childOut, childErr);
        // The child's streams live in its own memory, so the text is compared here and just the
        // verdict travels back as an exit status.
        const bool said = childErr.str() == "vantry-calendar: " + path("secret.ics") +
                                                " cannot be read; nothing was imported\n";
        ::_exit(status == 1 && said ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal has no meaningful exit status, so this is checked before the
    // status is read.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: wrong status or message, 3: could not drop root";
    EXPECT_EQ(read(iniPath), "<missing>");
}

// A directory standing where the settings file should be stops the save, for root too.
TEST_F(ExchangeCommandsTest, ReportsASaveThatFailedAndWritesNothing) {
    write(path("a.ics"), kCalendar);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("VCalend.INI")));
    EXPECT_EQ(import({path("a.ics")}, true), 1);
    EXPECT_EQ(err.str(),
              "vantry-calendar: Unable to write to " + iniPath + "; nothing was imported\n");
    // The directory must still be there and hold nothing, so the failed save left no partial file
    // inside it.
    EXPECT_TRUE(QDir(QString::fromStdString(iniPath)).isEmpty());
}

} // namespace
