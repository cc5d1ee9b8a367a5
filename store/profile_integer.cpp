/*
 * Turns text into an int32_t or nullopt. parseProfileInteger takes off the leading spaces, sign
 * and hex prefix, then parseHex or parseDecimal reads the remaining digits into an unsigned
 * number, to which the sign is applied last. An empty digit run, a stray character or a value out
 * of range gives nullopt.
 */
#include "store/profile_integer.h"

namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A pattern of at most 32 significant bits, read as two's complement.
std::optional<uint32_t> parseHex(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<uint64_t>(digit);
        // Tested after each digit, so value is below 2^32 before the next multiplication and
        // cannot overflow 64 bits; leading zeros do no harm.
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
    }
    return static_cast<uint32_t>(value);
}

// The magnitude of a decimal number, at most 2^31 (the magnitude of the smallest int32).
std::optional<uint32_t> parseDecimal(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    constexpr uint64_t kLimit = uint64_t{1} << 31;
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > kLimit) {
            return std::nullopt;
        }
    }
    return static_cast<uint32_t>(value);
}

} // namespace

std::optional<int32_t> parseProfileInteger(std::string_view text) {
    std::string_view rest = text;
    // "0x" at the very start reads as "$": nothing can stand before the digits then.
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        std::optional<uint32_t> pattern = parseHex(rest.substr(2));
        if (!pattern) {
            return std::nullopt;
        }
        // All 32 bits may be set: "0xFFFFFFFF" gives -1.
        return static_cast<int32_t>(*pattern);
    }
    while (!rest.empty() && rest.front() == ' ') {
        rest.remove_prefix(1);
    }
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (!rest.empty() && rest.front() == '$') {
        std::optional<uint32_t> pattern = parseHex(rest.substr(1));
        if (!pattern) {
            return std::nullopt;
        }
        // Unsigned subtraction wraps, so "-$1" becomes 0xFFFFFFFF, which is -1, and "-$FFFFFFFF"
        // becomes 1.
        const uint32_t bits = negative ? 0u - *pattern : *pattern;
        return static_cast<int32_t>(bits);
    }
    std::optional<uint32_t> magnitude = parseDecimal(rest);
    // parseDecimal lets 2147483648 through because it is valid after a minus; without one it is
    // refused here.
    if (!magnitude || (!negative && *magnitude > INT32_MAX)) {
        return std::nullopt;
    }
    // Negating the unsigned value avoids signed overflow: 2^31 maps to itself and converts to
    // INT32_MIN.
    const uint32_t bits = negative ? 0u - *magnitude : *magnitude;
    return static_cast<int32_t>(bits);
}
