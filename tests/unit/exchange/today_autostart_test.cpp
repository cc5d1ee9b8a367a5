/*
 * Checks the desktop entry that starts the program at login: its escaped text, its place in the
 * configuration folder, and its writing and removal on disk. An argument is first quoted for the
 * command line in Exec and then escaped as a desktop string, and the order of these two steps
 * decides the number of backslashes. The text and path functions are tested on plain values, the
 * file functions in a new temporary folder for each test. These report an outcome with a detail
 * text, and a missing entry is an outcome of its own, not a failure.
 */
#include "exchange/today_autostart_entry.h"
#include "exchange/today_autostart_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ExecCase {
    const char* name;
    std::string_view argument;
    // As the Exec value holds it, after both the quoting and the string escapes.
    const char* written;
};

// Two layers add up. A backslash is doubled by the quoting and doubled again by the string escape,
// which makes four; a dollar becomes \$ and then \\$. A tab gets its one backslash from the second
// layer alone. A percent sign is doubled with or without quotes, since a single one would start a
// field code. The empty argument needs its quotes, or it would vanish from the command.
const ExecCase kExec[] = {
    {"plain path", "/usr/bin/vantry-calendar", "/usr/bin/vantry-calendar"},
    {"an option", "--notify-today", "--notify-today"},
    {"characters that need no quotes", "/opt/v-1.0/a=b,c+d@e:f", "/opt/v-1.0/a=b,c+d@e:f"},
    {"a blank", "/home/a b/vantry-calendar", "\"/home/a b/vantry-calendar\""},
    {"a double quote", "/x/\"q\"/p", "\"/x/\\\\\"q\\\\\"/p\""},
    {"a single quote", "/x/it's/p", "\"/x/it's/p\""},
    {"a backslash", "/x/a\\b", "\"/x/a\\\\\\\\b\""},
    {"a dollar", "/x/$HOME/p", "\"/x/\\\\$HOME/p\""},
    {"a backtick", "/x/`id`/p", "\"/x/\\\\`id\\\\`/p\""},
    {"a percent sign", "/x/100%/p", "/x/100%%/p"},
    {"a percent sign inside quotes", "/x/100% sure", "\"/x/100%% sure\""},
    {"a field code look-alike", "/x/%F", "/x/%%F"},
    {"shell characters", "/x/a;b|c&d", "\"/x/a;b|c&d\""},
    {"a tilde", "/x/~p", "\"/x/~p\""},
    {"a hash", "/x/#p", "\"/x/#p\""},
    {"wildcards", "/x/*?", "\"/x/*?\""},
    {"parentheses and redirections", "/x/(a)<b>", "\"/x/(a)<b>\""},
    {"a tab", "/x/a\tb", "\"/x/a\\tb\""},
    {"a line feed", "/x/a\nb", "\"/x/a\\nb\""},
    {"letters beyond ASCII", "/home/j\xc3\xb6rg/vantry-calendar",
     "/home/j\xc3\xb6rg/vantry-calendar"},
    {"empty", "", "\"\""},
};

TEST(AutostartEntry, ExecArgumentsAreQuotedAndEscapedAsTheDesktopEntryFormatReadsThem) {
    for (const ExecCase& c : kExec) {
        SCOPED_TRACE(c.name);
        // The inner call must come first: escaping before quoting would leave the backslashes
        // added by the quoting unescaped.
        const std::optional<std::string> value =
            desktopStringValue(desktopExecArgument(c.argument));
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.written);
    }
}

TEST(AutostartEntry, StringValuesRefuseWhatTheFormatCannotHold) {
    // A carriage return has an escape of its own and is accepted, unlike the control characters
    // below.
    EXPECT_EQ(desktopStringValue("a\\b\r"), "a\\\\b\\r");
    // The NUL case gives its length, because the view would otherwise end before the NUL. The last
    // three are not valid UTF-8: a lone Latin-1 byte, a lead byte with nothing after it, and a
    // slash encoded in two bytes where one is enough.
    for (const std::string_view text :
         {std::string_view("a\x01z"), std::string_view("a\x7fz"), std::string_view("a\0z", 3),
          std::string_view("latin-1 \xe9"), std::string_view("cut \xc3"),
          std::string_view("overlong \xc0\xaf")}) {
        EXPECT_FALSE(desktopStringValue(text).has_value()) << text;
    }
}

TEST(AutostartEntry, RunsTheExecutableByItsFullPathAtLogin) {
    const std::optional<std::string> text = autostartEntryText("/opt/my apps/vantry-calendar");
    ASSERT_TRUE(text.has_value());
    // The same path stands in quotes in Exec and without them in TryExec. Exec is a command line
    // that is split at blanks, while TryExec holds one path and takes the blank as it is.
    EXPECT_EQ(*text, "[Desktop Entry]\n"
                     "Type=Application\n"
                     "Name=Vantry Calendar: today's message\n"
                     "Comment=Shows the day's message from Vantry Calendar as a notification "
                     "at login\n"
                     "Exec=\"/opt/my apps/vantry-calendar\" --notify-today\n"
                     "TryExec=/opt/my apps/vantry-calendar\n"
                     "Icon=vantry-calendar\n"
                     "Terminal=false\n"
                     "NoDisplay=true\n"
                     "X-GNOME-Autostart-enabled=true\n");
}

TEST(AutostartEntry, RefusesAnExecutablePathItCannotNameSafely) {
    struct ProblemCase {
        const char* path;
        const char* problem;
    };
    // The '%' is refused here although desktopExecArgument can double it, so the rule for the
    // program's own path is stricter than the one for arguments in general.
    const ProblemCase cases[] = {
        {"/opt/\xff/vantry-calendar", "is not UTF-8 text"},
        {"/opt/\x1b/vantry-calendar", "holds a control character"},
        {"/opt/100%/vantry-calendar", "holds a '%'"},
    };
    for (const ProblemCase& c : cases) {
        EXPECT_NE(executablePathProblem(c.path).find(c.problem), std::string::npos) << c.path;
        EXPECT_FALSE(autostartEntryText(c.path).has_value()) << c.path;
    }
    // An empty text means no problem. Quotes, a dollar, a tab and a backslash are all accepted,
    // since escaping can express them; the tab is a control character that is let through.
    EXPECT_EQ(executablePathProblem("/opt/it's \"$x\"\t\\/vantry-calendar"), "");
}

TEST(AutostartEntry, LiesInTheConfigurationHomesAutostartFolder) {
    struct PathCase {
        const char* name;
        const char* xdgConfigHome;
        const char* home;
        const char* path;
    };
    // An empty or relative configuration home counts as unset and falls back to .config under the
    // home folder. A separator at the end of either folder must not appear twice in the result.
    const PathCase cases[] = {
        {"set", "/cfg", "/home/u", "/cfg/autostart/vantry-calendar-today.desktop"},
        {"set with a separator", "/cfg/", "/home/u",
         "/cfg/autostart/vantry-calendar-today.desktop"},
        {"unset", nullptr, "/home/u", "/home/u/.config/autostart/vantry-calendar-today.desktop"},
        {"empty", "", "/home/u/", "/home/u/.config/autostart/vantry-calendar-today.desktop"},
        {"relative", "cfg", "/home/u", "/home/u/.config/autostart/vantry-calendar-today.desktop"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(autostartEntryPath(c.xdgConfigHome, c.home), c.path) << c.name;
    }
}

// Gives each test a folder of its own and the path of an entry two levels below it. Neither level
// is created here, so a test starts without them unless it makes them itself.
class AutostartFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/vantry-autostart.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        path = root + "/config/autostart/vantry-calendar-today.desktop";
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // A file that cannot be opened gives an empty string, the same as an empty file, so tests
    // compare with text that is not empty.
    static std::string contents(const std::string& file) {
        std::ifstream stream(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << stream.rdbuf();
        return bytes.str();
    }
    static mode_t modeOf(const std::string& file) {
        struct stat status {};
        EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
        // The mask drops the file type and keeps the permission bits with set-user-ID,
        // set-group-ID and sticky.
        return status.st_mode & 07777;
    }

    std::string root;
    std::string path;
};

TEST_F(AutostartFile, IsWrittenWithTheFoldersItNeedsAndReplacedWhole) {
    // Under this mask a folder made with the usual 0777 would come out as 0755, so finding 0700
    // below proves that the mode was asked for. The mask belongs to the whole process and is put
    // back before any assertion can leave the test.
    const mode_t oldMask = ::umask(022);
    const AutostartOutcome first = writeAutostartEntry(path, "first\n");
    ::umask(oldMask);
    ASSERT_EQ(first.change, AutostartChange::written) << first.detail;
    EXPECT_EQ(contents(path), "first\n");
    EXPECT_EQ(modeOf(root + "/config"), 0700u);
    EXPECT_EQ(modeOf(root + "/config/autostart"), 0700u);

    ASSERT_EQ(writeAutostartEntry(path, "second\n").change, AutostartChange::written);
    EXPECT_EQ(contents(path), "second\n");
    // Counting the folder's contents after a replacement would reveal a second file left behind by
    // the write.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(root + "/config/autostart")) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "no temporary file is left beside the entry";
}

TEST_F(AutostartFile, KeepsTheModeOfAnExistingFolder) {
    // The mode is set in a separate step because the mask of the process affects folders as they
    // are created.
    std::filesystem::create_directories(root + "/config/autostart");
    ::chmod((root + "/config/autostart").c_str(), 0755);
    ASSERT_EQ(writeAutostartEntry(path, "x").change, AutostartChange::written);
    EXPECT_EQ(modeOf(root + "/config/autostart"), 0755u);
}

TEST_F(AutostartFile, FailsWhereSomethingElseStandsInTheWay) {
    // A directory where the entry goes, and a file where its folder goes, stop root too.
    std::filesystem::create_directories(path);
    // The detail must name the path, so that the user can see what is in the way.
    const AutostartOutcome onDirectory = writeAutostartEntry(path, "x");
    EXPECT_EQ(onDirectory.change, AutostartChange::failed);
    EXPECT_NE(onDirectory.detail.find(path), std::string::npos) << onDirectory.detail;
    const AutostartOutcome removingDirectory = removeAutostartEntry(path);
    EXPECT_EQ(removingDirectory.change, AutostartChange::failed);
    // Removal must refuse a directory too, even an empty one, which a general remove call would
    // delete.
    EXPECT_TRUE(std::filesystem::is_directory(path));

    const std::string blocked = root + "/file/autostart/vantry-calendar-today.desktop";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the write is tried.
    std::ofstream(root + "/file") << "not a folder";
    const AutostartOutcome underFile = writeAutostartEntry(blocked, "x");
    EXPECT_EQ(underFile.change, AutostartChange::failed);
    EXPECT_NE(underFile.detail.find("cannot make the folder"), std::string::npos)
        << underFile.detail;
    EXPECT_EQ(contents(root + "/file"), "not a folder");
}

TEST_F(AutostartFile, IsRemovedAndItsAbsenceIsNoFailure) {
    ASSERT_EQ(writeAutostartEntry(path, "x").change, AutostartChange::written);
    EXPECT_EQ(removeAutostartEntry(path).change, AutostartChange::removed);
    EXPECT_FALSE(std::filesystem::exists(path));
    // The second removal finds nothing and says so. A folder that is missing altogether gives the
    // same answer, so switching the entry off can be repeated.
    EXPECT_EQ(removeAutostartEntry(path).change, AutostartChange::wasAbsent);
    EXPECT_EQ(removeAutostartEntry(root + "/missing/folder/entry.desktop").change,
              AutostartChange::wasAbsent);
}

} // namespace
