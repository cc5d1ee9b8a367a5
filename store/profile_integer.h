#pragma once
// Conversion of a settings value to an integer. A value is a number only when the whole text
// is one: leading spaces (not tabs) are skipped, a sign may follow, then decimal digits or "$"
// and hexadecimal digits ("0x"/"0X" at the very start stands for "$"), and nothing after.

#include <cstdint>
#include <optional>
#include <string_view>

std::optional<int32_t> parseProfileInteger(std::string_view text);
