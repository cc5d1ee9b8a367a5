// The integer conversion against a second, plainer reading of the same rules.
#include "store/profile_integer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

bool allOf(std::string_view text, bool (*accept)(char)) {
    for (char c : text) {
        if (!accept(c)) {
            return false;
        }
    }
    return true;
}

bool isDecimal(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A plain reading in fixed order: blanks, sign, "$" for hexadecimal, digits. Anything left over
// refuses the whole text.
std::optional<int32_t> reference(std::string text) {
    // The "0x" form counts only at the very start: "0x1F" is 31, but "-0x1F" is refused while
    // "-$1F" is -31.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text = "$" + text.substr(2);
    }
    std::string_view rest = text;
    // For a text of blanks only the search gives npos; the min turns that into the full length.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    bool negative = false;
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    const bool hex = !rest.empty() && rest[0] == '$';
    if (hex) {
        rest.remove_prefix(1);
    }
    if (rest.empty() || !allOf(rest, hex ? isHex : isDecimal)) {
        return std::nullopt;
    }
    // Keeps at least one digit, so "000" becomes "0" and zeros in front do not count towards the
    // length limit, which in turn keeps strtoll from overflowing.
    rest.remove_prefix(std::min(rest.find_first_not_of('0'), rest.size() - 1));
    if (rest.size() > (hex ? 8u : 10u)) {
        return std::nullopt;
    }
    const long long value = std::strtoll(std::string(rest).c_str(), nullptr, hex ? 16 : 10);
    if (hex) {
        // Hexadecimal covers all 32 bits and wraps: "$FFFFFFFF" is -1. Negating as unsigned avoids
        // signed overflow for "-$80000000".
        const auto bits = static_cast<uint32_t>(value);
        return static_cast<int32_t>(negative ? 0u - bits : bits);
    }
    const long long signedValue = negative ? -value : value;
    if (signedValue < INT32_MIN || signedValue > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(signedValue);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<int32_t> result = parseProfileInteger(text);
    if (result != reference(text)) {
        std::abort();
    }
    if (result && parseProfileInteger(std::to_string(*result)) != result) {
        std::abort();
    }
    return 0;
}
