#include "store/key_line_filter.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A line starting with one of these may be a section line (blanks before "[" are allowed) or
// a key whose name has blanks or a CR before it.
bool startsACloserLook(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '[';
}

std::uint32_t wordOf(const unsigned char (&bytes)[4]) {
    std::uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

} // namespace

KeyLineFilter::KeyLineFilter(std::string_view key) {
    // A space in a key also matches a CR in the file, which the case test below cannot
    // express, so the comparison stops before the first space.
    unsigned char used[kTested] = {};
    while (tested_ < kTested && tested_ < key.size() && key[tested_] != ' ') {
        const char c = key[tested_];
        fold_[tested_] = isAsciiLetter(c) ? 0x20 : 0x00;
        wanted_[tested_] =
            static_cast<unsigned char>(static_cast<unsigned char>(c) | fold_[tested_]);
        used[tested_] = 0xFF;
        ++tested_;
    }
    foldWord_ = wordOf(fold_);
    usedWord_ = wordOf(used);
    wantedWord_ = wordOf(wanted_);
}

bool KeyLineFilter::mayMatchAt(const char* line, std::size_t available) const {
    if (startsACloserLook(line[0])) {
        return true;
    }
    if (available >= sizeof(std::uint32_t)) {
        std::uint32_t word = 0;
        std::memcpy(&word, line, sizeof word);
        return ((word | foldWord_) & usedWord_) == wantedWord_;
    }
    for (std::size_t i = 0; i < tested_ && i < available; ++i) {
        if ((static_cast<unsigned char>(line[i]) | fold_[i]) != wanted_[i]) {
            return false;
        }
    }
    return true;
}

#if defined(__x86_64__) || defined(__i386__)
#define VANTRY_KEY_LINE_AVX2 1
namespace {

struct WideTest {
    __m256i lineFeed, blankBound, bracket, fold0, wanted0, fold1, wanted1;
};

// The line starts among at..at+31 that need a closer look (reads the bytes at-1..at+32).
// Folds: whether either key character compared is a letter (digit keys need no folding).
template <bool Folds>
__attribute__((target("avx2"), always_inline)) inline __m256i markedStarts(const WideTest& test,
                                                                           const char* at) {
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 1));
    // Signed, so bytes from 0x80 on count as well: a few more lines looked at closely.
    const __m256i special = _mm256_or_si256(_mm256_cmpgt_epi8(test.blankBound, first),
                                            _mm256_cmpeq_epi8(first, test.bracket));
    const __m256i keyStart =
        Folds
            ? _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(first, test.fold0), test.wanted0),
                               _mm256_cmpeq_epi8(_mm256_or_si256(second, test.fold1), test.wanted1))
            : _mm256_and_si256(_mm256_cmpeq_epi8(first, test.wanted0),
                               _mm256_cmpeq_epi8(second, test.wanted1));
    return _mm256_and_si256(_mm256_cmpeq_epi8(before, test.lineFeed),
                            _mm256_or_si256(special, keyStart));
}

template <bool Folds>
__attribute__((target("avx2"))) std::size_t
scanBlocks(const KeyLineFilter& filter, const WideTest& test, const char* data, std::size_t size,
           std::size_t from, std::size_t& examinedUpTo) {
    std::size_t at = from;
    for (; at + 65 <= size; at += 64) {
        const __m256i low = markedStarts<Folds>(test, data + at);
        const __m256i high = markedStarts<Folds>(test, data + at + 32);
        if (_mm256_testz_si256(_mm256_or_si256(low, high), _mm256_or_si256(low, high)) != 0) {
            continue;
        }
        std::uint64_t bits =
            static_cast<std::uint32_t>(_mm256_movemask_epi8(low)) |
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(high)))
                << 32;
        while (bits != 0) {
            const std::size_t next = at + static_cast<std::size_t>(__builtin_ctzll(bits));
            if (filter.mayMatchAt(data + next, size - next)) {
                examinedUpTo = next;
                return next;
            }
            bits &= bits - 1;
        }
    }
    examinedUpTo = at;
    return size;
}

} // namespace

// Marks 64 line starts at a time: those right after an LF with a blank, a control character
// or "[" there, or the key's first two characters in any case. The marked lines are tested in
// full by mayMatchAt. Returns the first line start from `from` on that passes, or size with
// examinedUpTo the first start not examined.
__attribute__((target("avx2"))) std::size_t
KeyLineFilter::scanWide(const char* data, std::size_t size, std::size_t from,
                        std::size_t& examinedUpTo) const {
    // A key character not compared is matched by anything: all bits set on both sides.
    const auto fold = [this](std::size_t i) {
        return static_cast<char>(i < tested_ ? fold_[i] : 0xFF);
    };
    const auto wanted = [this](std::size_t i) {
        return static_cast<char>(i < tested_ ? wanted_[i] : 0xFF);
    };
    WideTest test{_mm256_set1_epi8('\n'),      _mm256_set1_epi8(' ' + 1),
                  _mm256_set1_epi8('['),       _mm256_set1_epi8(fold(0)),
                  _mm256_set1_epi8(wanted(0)), _mm256_set1_epi8(fold(1)),
                  _mm256_set1_epi8(wanted(1))};
    // Hides the bound's value from the compiler, which would otherwise turn the one signed
    // comparison into a minimum and an equality test.
    asm("" : "+x"(test.blankBound));
    return fold_[0] != 0 || fold_[1] != 0
               ? scanBlocks<true>(*this, test, data, size, from, examinedUpTo)
               : scanBlocks<false>(*this, test, data, size, from, examinedUpTo);
}
#endif

std::size_t KeyLineFilter::nextLineThatMayMatch(std::string_view content,
                                                std::size_t lineStart) const {
    const char* const data = content.data();
    const std::size_t size = content.size();
    if (lineStart >= size) {
        return size;
    }
    if (mayMatchAt(data + lineStart, size - lineStart)) {
        return lineStart;
    }
    // Every later line starts right after an LF.
    std::size_t at = lineStart + 1;
#ifdef VANTRY_KEY_LINE_AVX2
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) {
        std::size_t examined = at;
        const std::size_t found = scanWide(data, size, at, examined);
        if (found < size) {
            return found;
        }
        at = examined;
    }
#endif
    // Line starts from at on: the LF before each is at at-1 or later.
    for (std::size_t searchFrom = at - 1;;) {
        const void* lf = std::memchr(data + searchFrom, '\n', size - searchFrom);
        if (lf == nullptr) {
            return size;
        }
        const std::size_t next = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
        if (next >= size) {
            return size;
        }
        if (mayMatchAt(data + next, size - next)) {
            return next;
        }
        searchFrom = next;
    }
}
