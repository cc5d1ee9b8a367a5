/*
 * Checks that programDirectory() gives the directory of the running executable with a trailing
 * slash, both without and with a QCoreApplication, and that ScopedProgramDirectory replaces it for
 * the length of a scope. The expected value is read from /proc/self/exe, independently of Qt. The
 * first test needs a process in which no application object exists yet.
 */
#include "platform/program_directory.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string executableDirectory() {
    // canonical() resolves the link to the real executable. parent_path() drops the trailing
    // separator, so it is added back to match.
    return std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
}

TEST(ProgramDirectory, IsTheExecutablesDirectoryBeforeTheApplicationExists) {
    // Fatal, because with an application present the comparison would no longer cover the early
    // case.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(programDirectory(), executableDirectory());
}

TEST(ProgramDirectory, IsTheExecutablesDirectoryOnceTheApplicationExists) {
    int argc = 1;
    // A writable array, since argv takes char* and not a string literal. QCoreApplication keeps
    // references to argc and argv, so they are declared before it and outlive it.
    char name[] = "program_directory_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    EXPECT_EQ(programDirectory(), executableDirectory());
}

TEST(ProgramDirectory, GuardsNestAndRestore) {
    // Taken before any guard, to prove that the outermost one restores the original value.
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
