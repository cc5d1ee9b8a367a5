/*
 * Checks randomIndex, which draws an index from 0 to count - 1, and the guard that replaces its
 * source. A ScopedRandomSource installs a seeded generator or a function for as long as it lives,
 * then the source before it returns. That source is shared state, so the scopes in each test
 * decide which one a draw uses. The statistical tests fix a seed and therefore give the same
 * result on each run.
 */
#include "core/random_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

std::vector<int> draw(int count, int times) {
    std::vector<int> values;
    for (int i = 0; i < times; ++i) {
        values.push_back(randomIndex(count));
    }
    return values;
}

TEST(RandomSource, ASeedGivesAReproducibleSequence) {
    std::vector<int> first;
    std::vector<int> second;
    std::vector<int> other;
    {
        // The braces end each guard before the next begins, so equal seeds start from the same
        // state.
        ScopedRandomSource seeded(12345u);
        first = draw(1000, 50);
    }
    {
        ScopedRandomSource seeded(12345u);
        second = draw(1000, 50);
    }
    {
        ScopedRandomSource seeded(54321u);
        other = draw(1000, 50);
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

TEST(RandomSource, SeedingFromTheClockIsIgnoredWhileASeedIsFixed) {
    std::vector<int> plain;
    {
        ScopedRandomSource seeded(7u);
        plain = draw(100, 10);
    }
    ScopedRandomSource seeded(7u);
    std::vector<int> reseeded = draw(100, 5);
    // Must neither reseed nor use up a draw: five values before and five after have to equal ten
    // drawn without a break.
    seedRandomFromTimeOfDay();
    const std::vector<int> rest = draw(100, 5);
    reseeded.insert(reseeded.end(), rest.begin(), rest.end());
    EXPECT_EQ(reseeded, plain);
}

TEST(RandomSource, InstalledSourcesNestAndRestore) {
    {
        ScopedRandomSource outer([](int) { return 1; });
        EXPECT_EQ(randomIndex(5), 1);
        {
            ScopedRandomSource inner([](int count) { return count - 1; });
            EXPECT_EQ(randomIndex(5), 4);
        }
        EXPECT_EQ(randomIndex(5), 1);
    }
    // No guard is left here, so the values cannot be foretold and only their range is checked.
    seedRandomFromTimeOfDay();
    for (const int value : draw(3, 200)) {
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 3);
    }
}

TEST(RandomSource, DrawsAreUniform) {
    // Chi-square with 6 degrees of freedom; 22.46 is the 0.1 % point, so a fair draw from a
    // fixed seed exceeds it only through a fault.
    ScopedRandomSource seeded(20240229u);
    constexpr int kCount = 7;
    constexpr int kDraws = 70000;
    std::vector<int> counts(kCount);
    for (const int value : draw(kCount, kDraws)) {
        ++counts[static_cast<std::size_t>(value)];
    }
    // 70000 / 7 = 10000 draws are expected per index; a count of 10100 would add 100 * 100 / 10000
    // = 1 to the sum.
    const double expected = static_cast<double>(kDraws) / kCount;
    double chiSquare = 0;
    for (const int observed : counts) {
        chiSquare += (observed - expected) * (observed - expected) / expected;
    }
    EXPECT_LT(chiSquare, 22.46);
}

TEST(RandomSource, LargeCountsAreNotBiasedTowardsLowIndices) {
    // With a plain remainder of a 32-bit draw, indices below 2^30 would come up 3/4 of the
    // time instead of 2/3.
    ScopedRandomSource seeded(99u);
    constexpr int kCount = 1610612736; // 1.5 * 2^30
    constexpr int kDraws = 30000;
    int low = 0;
    for (const int value : draw(kCount, kDraws)) {
        low += value < (1 << 30) ? 1 : 0;
    }
    // 2^32 is twice kCount plus 2^30, so a plain remainder would hit the low indices three times
    // and the others twice. The tolerance of 0.02 is well below the gap between 3/4 and 2/3.
    EXPECT_NEAR(static_cast<double>(low) / kDraws, 2.0 / 3.0, 0.02);
}

TEST(RandomSource, OneChoiceIsAlwaysZero) {
    ScopedRandomSource seeded(1u);
    for (const int value : draw(1, 20)) {
        EXPECT_EQ(value, 0);
    }
}

TEST(RandomSource, CountsAndAnswersOutOfRangeAreRefused) {
    EXPECT_THROW(randomIndex(0), std::out_of_range);
    EXPECT_THROW(randomIndex(-3), std::out_of_range);
    // Answers of an installed function are checked as well; 4 is one past the last index for a
    // count of 4.
    ScopedRandomSource wrong([](int count) { return count; });
    EXPECT_THROW(randomIndex(4), std::out_of_range);
    ScopedRandomSource negative([](int) { return -1; });
    EXPECT_THROW(randomIndex(4), std::out_of_range);
}

} // namespace
