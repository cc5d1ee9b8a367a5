#pragma once
// The program's one pseudo-random generator, so tests can fix what it draws.

#include <cstdint>
#include <functional>

// Seeds the generator from the current time of day.
void seedRandomFromTimeOfDay();

// A whole number drawn uniformly from 0..count-1. Throws std::out_of_range when count is
// not positive, or when an installed source answers outside that range.
int randomIndex(int count);

// Test-only: while alive, randomIndex() asks the given function, or draws from a generator
// of its own seeded with the given seed, and seedRandomFromTimeOfDay() does nothing.
// Guards nest; each restores the one before it.
class ScopedRandomSource {
public:
    explicit ScopedRandomSource(std::function<int(int count)> source);
    explicit ScopedRandomSource(std::uint32_t seed);
    ~ScopedRandomSource();
    ScopedRandomSource(const ScopedRandomSource&) = delete;
    ScopedRandomSource& operator=(const ScopedRandomSource&) = delete;

private:
    std::function<int(int count)> source;
    const std::function<int(int count)>* previous;
};
