/*
 * Runs parseProfileInteger over a table of texts and compares each result with the 32-bit number
 * expected, or with no value where the text must be refused. The table carries the rules and one
 * loop applies them, so a new rule needs just a new row.
 */
#include "store/profile_integer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct IntegerCase {
    const char* name;
    // A std::string rather than a C string, so that the row with a NUL after the digits keeps its
    // full length of 3.
    std::string text;
    std::optional<int32_t> expected;
};

// Decimal texts must fit the signed range, so 2147483648 is refused. Hex digits fill a 32-bit
// pattern instead: $FFFFFFFF is -1, and a minus before it negates that to 1. Spaces and a sign may
// stand before $, but 0x counts only at the very start.
const IntegerCase kIntegerCases[] = {
    {"plain", "200", 200},
    {"plus sign", "+200", 200},
    {"leading zero", "0200", 200},
    {"0x prefix", "0xC8", 200},
    {"0X prefix", "0XC8", 200},
    {"dollar lower case", "$c8", 200},
    {"dollar padded", "$000000C8", 200},
    {"two leading spaces", "  200", 200},
    {"minus dollar", "-$10", -16},
    {"plus dollar", "+$10", 16},
    {"spaces before dollar", "  $10", 16},
    {"minus 0x is not 0x", "-0x10", std::nullopt},
    {"space before 0x", " 0x10", std::nullopt},
    {"trailing space", "200 ", std::nullopt},
    {"exponent", "2e2", std::nullopt},
    {"empty", "", std::nullopt},
    {"only spaces", "   ", std::nullopt},
    {"0x alone", "0x", std::nullopt},
    {"0x then sign", "0x-10", std::nullopt},
    {"0x then space", "0x 10", std::nullopt},
    {"largest", "2147483647", 2147483647},
    {"one past largest", "2147483648", std::nullopt},
    {"smallest", "-2147483648", INT32_MIN},
    {"one below smallest", "-2147483649", std::nullopt},
    {"many leading zeros", "00000000000000000000042", 42},
    {"far too long", "99999999999999999999999", std::nullopt},
    {"hex all ones", "$FFFFFFFF", -1},
    {"hex 0x all ones", "0xffffffff", -1},
    {"hex sign bit", "$80000000", INT32_MIN},
    {"minus hex sign bit", "-$80000000", INT32_MIN},
    {"hex 33 bits", "$100000000", std::nullopt},
    {"hex padded zeros", "$0000000000000001", 1},
    {"minus hex all ones", "-$FFFFFFFF", 1},
    {"tab before", "\t200", std::nullopt},
    {"plus alone", "+", std::nullopt},
    {"minus alone", "-", std::nullopt},
    {"dollar alone", "$", std::nullopt},
    {"minus dollar alone", "-$", std::nullopt},
    {"double sign", "+-1", std::nullopt},
    {"space after sign", "- 1", std::nullopt},
    {"hex digit after decimal", "12a", std::nullopt},
    {"bad hex digit", "$1G", std::nullopt},
    {"minus zero", "-0", 0},
    {"dollar zero", "$0", 0},
    {"NUL after digits", std::string("12\0", 3), std::nullopt},
    {"non-ASCII digit-like byte", "1\xB2", std::nullopt},
};

TEST(ProfileInteger, ConvertsTextsByTheIntegerRules) {
    for (const IntegerCase& c : kIntegerCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseProfileInteger(c.text), c.expected) << "text \"" << c.text << "\"";
    }
}

} // namespace
