/*
 * Checks which folder counts as the program's own and which one holds its files. programDirectory
 * gives the executable's folder, unless a ScopedProgramDirectory overrides it for a while.
 * filesDirectoryFor picks the program's folder or the user's data folder, depending on a marker
 * file beside the executable. Its tests run against a directory tree built in a temporary folder.
 */
#include "desktop/program_directory.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <pwd.h>
#include <unistd.h>

namespace {

// Asks the Linux kernel for the running executable, independently of Qt. parent_path drops the
// final slash, so it is put back.
std::string executableDirectory() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
}

TEST(ProgramDirectory, IsTheExecutablesDirectoryBeforeTheApplicationExists) {
    // Makes sure of the premise: an application object still alive from elsewhere would make this
    // test prove nothing.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(programDirectory(), executableDirectory());
}

TEST(ProgramDirectory, IsTheExecutablesDirectoryOnceTheApplicationExists) {
    // QCoreApplication keeps references to argc and argv, so they are declared first and outlive
    // it.
    int argc = 1;
    char name[] = "program_directory_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    EXPECT_EQ(programDirectory(), executableDirectory());
}

TEST(ProgramDirectory, GuardsNestAndRestore) {
    const std::string real = programDirectory();
    {
        ScopedProgramDirectory outer("/tmp/outer/");
        EXPECT_EQ(programDirectory(), "/tmp/outer/");
        {
            ScopedProgramDirectory inner("/tmp/inner");
            EXPECT_EQ(programDirectory(), "/tmp/inner/") << "a missing separator is added";
        }
        EXPECT_EQ(programDirectory(), "/tmp/outer/");
    }
    EXPECT_EQ(programDirectory(), real);
}

} // namespace

namespace {

// A folder laid out as the install rules lay one down, and a build tree beside it.
class FilesDirectoryRule : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's, so this has to be a writable array.
        char pattern[] = "/tmp/vantry-program-directory.XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
        std::filesystem::create_directories(root + "/prefix/bin");
        std::filesystem::create_directories(root + "/prefix/share/metainfo");
        // The temporary stream closes at the end of the statement, so the marker is a complete
        // regular file before a test looks for it.
        std::ofstream(root + "/prefix/bin/" + kInstalledMarker) << "x";
        std::filesystem::create_directories(root + "/bare/bin");
        std::filesystem::create_directories(root + "/bare/share/metainfo");
        std::filesystem::create_directories(root + "/bare/share/vantry-calendar");
        // Here the marker's name belongs to a directory, which must not count as the marker.
        std::filesystem::create_directories(root + "/dirmarker/bin");
        std::filesystem::create_directories(root + "/dirmarker/bin/" +
                                            std::string(kInstalledMarker));
        std::filesystem::create_directories(root + "/build/app");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    std::string root;
};

TEST_F(FilesDirectoryRule, TellsAnInstalledProgramFromOneRunWhereItLies) {
    struct Case {
        const char* name;
        std::string executableDirectory;
        const char* xdgDataHome;
        const char* home;
        std::string expected;
    };
    const std::string installed = root + "/prefix/bin/";
    // The environment values are passed as arguments, so the process environment stays untouched.
    // Only an absolute XDG_DATA_HOME counts: "data" falls back to
    // /home/u/.local/share/vantry-calendar/. A trailing slash is not doubled. The last row shows
    // that the marker is looked for in the given folder itself, not in a bin folder below it.
    const Case cases[] = {
        {"build tree: beside the program", root + "/build/app/", "/data", "/home/u",
         root + "/build/app/"},
        {"installed: XDG_DATA_HOME", installed, "/data", "/home/u", "/data/vantry-calendar/"},
        {"installed: XDG_DATA_HOME with a trailing slash", installed, "/data/", "/home/u",
         "/data/vantry-calendar/"},
        {"installed: XDG_DATA_HOME unset", installed, nullptr, "/home/u",
         "/home/u/.local/share/vantry-calendar/"},
        {"installed: XDG_DATA_HOME empty is ignored", installed, "", "/home/u/",
         "/home/u/.local/share/vantry-calendar/"},
        {"installed: XDG_DATA_HOME relative is ignored", installed, "data", "/home/u",
         "/home/u/.local/share/vantry-calendar/"},
        {"bin without the marker: beside the program", root + "/bare/bin/", "/data", "/home/u",
         root + "/bare/bin/"},
        {"a folder named like the marker does not count", root + "/dirmarker/bin/", "/data",
         "/home/u", root + "/dirmarker/bin/"},
        {"the marker's share folder seen from another folder", root + "/prefix/", "/data",
         "/home/u", root + "/prefix/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filesDirectoryFor(c.executableDirectory, c.xdgDataHome, c.home), c.expected)
            << c.name;
    }
}

TEST_F(FilesDirectoryRule, AnInstalledProgramWithoutHomeUsesTheAccountsHome) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    // Copied at once, because getpwuid returns storage that a later call may overwrite.
    const std::string home = account->pw_dir;
    EXPECT_EQ(filesDirectoryFor(root + "/prefix/bin/", nullptr, nullptr),
              home + (home.ends_with('/') ? "" : "/") + ".local/share/vantry-calendar/");
}

} // namespace
