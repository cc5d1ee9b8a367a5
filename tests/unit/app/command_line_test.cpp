// The command line: --help and --version answer and end the program; every other argument
// is named in one line on stderr and the calendar starts all the same.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What one run left behind; an empty exitCode means that the program goes on to start.
struct Answer {
    std::optional<int> exitCode;
    std::string out;
    std::string err;
};

// Runs answerCommandLine with string streams in place of the real ones. The vector is taken by
// value, so adding the program name leaves the caller's table row alone.
Answer answer(std::vector<const char*> arguments) {
    // Stands for argv[0]. The expected messages list only what follows it, so without this entry
    // the first real argument would take its place.
    arguments.insert(arguments.begin(), "vantry-calendar");
    std::ostringstream out;
    std::ostringstream err;
    // The array has no null pointer after its last entry, unlike the argv of main, so the callee
    // has to go by the count.
    const std::optional<int> exitCode =
        answerCommandLine(static_cast<int>(arguments.size()), arguments.data(), out, err);
    return {exitCode, out.str(), err.str()};
}

// With no line break find gives npos and the whole text comes back, so empty output stays empty.
std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

constexpr const char* kUsageLine = "Usage: vantry-calendar [--help | --version]";
// Has to equal the version text linked into this test, since the last test compares the complete
// output with it.
constexpr const char* kVersionLine = "Vantry Calendar test-version";

struct Case {
    const char* name;
    std::vector<const char*> arguments;
    std::optional<int> exitCode; // nullopt: the calendar starts
    const char* out;             // its first line
    const char* err;
};

// The rows also fix the wording: "argument" for one and "arguments" for several, each in single
// quotes. Control characters are expected as a backslash, x and two hex digits, so "\n" shows as
// the four characters \x0a.
TEST(CommandLine, AnswersHelpAndVersionAndIgnoresEverythingElse) {
    const Case cases[] = {
        {"no arguments", {}, std::nullopt, "", ""},
        {"help", {"--help"}, 0, kUsageLine, ""},
        {"version", {"--version"}, 0, kVersionLine, ""},
        {"a session manager's restart",
         {"-session", "10d2ea3b5e000169853632100000011480014"},
         std::nullopt,
         "",
         "vantry-calendar: ignoring the arguments '-session' "
         "'10d2ea3b5e000169853632100000011480014'\n"},
        {"Qt's right-to-left option",
         {"-reverse"},
         std::nullopt,
         "",
         "vantry-calendar: ignoring the argument '-reverse'\n"},
        {"Qt's platform option",
         {"-platform", "offscreen"},
         std::nullopt,
         "",
         "vantry-calendar: ignoring the arguments '-platform' 'offscreen'\n"},
        {"an unknown long option",
         {"--bogus"},
         std::nullopt,
         "",
         "vantry-calendar: ignoring the argument '--bogus'\n"},
        {"an empty argument",
         {""},
         std::nullopt,
         "",
         "vantry-calendar: ignoring the argument ''\n"},
        {"a line break and a tab stay on one line",
         {"a\nb\tc"},
         std::nullopt,
         "",
         "vantry-calendar: ignoring the argument 'a\\x0ab\\x09c'\n"},
        {"help among ignored ones",
         {"-session", "x", "--help"},
         0,
         kUsageLine,
         "vantry-calendar: ignoring the arguments '-session' 'x'\n"},
        {"the first answer only",
         {"--version", "--help"},
         0,
         kVersionLine,
         "vantry-calendar: ignoring the argument '--help'\n"},
        {"options are matched whole",
         {"--helpme"},
         std::nullopt,
         "",
         "vantry-calendar: ignoring the argument '--helpme'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer got = answer(c.arguments);
        EXPECT_EQ(got.exitCode, c.exitCode);
        // Only the first line of the output is compared, which spares the table the full help
        // text; the error text is compared whole, with its line break.
        EXPECT_EQ(firstLine(got.out), c.out);
        EXPECT_EQ(got.err, c.err);
    }
}

// Covers what the table's first-line comparison leaves out: the body of the help and the end of
// the version output.
TEST(CommandLine, HelpNamesBothOptionsAndVersionIsOneLine) {
    const Answer help = answer({"--help"});
    EXPECT_NE(help.out.find("--version"), std::string::npos);
    EXPECT_NE(help.out.find("Other arguments are ignored."), std::string::npos);
    EXPECT_EQ(answer({"--version"}).out, std::string(kVersionLine) + "\n");
}

} // namespace
