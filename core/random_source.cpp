/*
 * Answers each draw from the innermost installed source or, without one, from a single engine
 * shared by the process. Both pass through randomIndex, which checks the count before and the
 * answer after.
 */
#include "core/random_source.h"

#include <chrono>
#include <random>
#include <stdexcept>
#include <string>

namespace {

std::mt19937& generator() {
    // Default-seeded, so draws repeat from run to run until seedRandomFromTimeOfDay is called.
    static std::mt19937 engine;
    return engine;
}

const std::function<int(int)>* activeSource = nullptr;

// Rejection keeps every index equally likely, and unlike std::uniform_int_distribution the
// sequence for a seed is the same with every standard library.
int uniformIndex(std::mt19937& engine, int count) {
    const auto range = static_cast<std::uint64_t>(count);
    const std::uint64_t span = std::uint64_t{1} << 32;
    // The largest multiple of range within 2^32. For a count of 6 it is 4294967292, so the top
    // four values are drawn again; keeping them would favour 0 to 3.
    const std::uint64_t limit = span - span % range;
    std::uint64_t value = 0;
    do {
        value = engine();
    } while (value >= limit);
    return static_cast<int>(value % range);
}

} // namespace

ScopedRandomSource::ScopedRandomSource(std::function<int(int count)> installed)
    : source(std::move(installed)), previous(activeSource) {
    // Points into this object, so guards must end in the reverse order of their creation.
    activeSource = &source;
}

ScopedRandomSource::ScopedRandomSource(std::uint32_t seed)
    : source(
          [engine = std::mt19937(seed)](int count) mutable { return uniformIndex(engine, count); }),
      previous(activeSource) {
    activeSource = &source;
}

ScopedRandomSource::~ScopedRandomSource() {
    activeSource = previous;
}

void seedRandomFromTimeOfDay() {
    if (activeSource != nullptr) {
        return;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(now).count());
    // Both halves go in, as one 32-bit word would drop the upper bits of the microsecond count.
    std::seed_seq seed{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32)};
    generator().seed(seed);
}

int randomIndex(int count) {
    if (count <= 0) {
        throw std::out_of_range("randomIndex needs a positive count, not " + std::to_string(count));
    }
    const int index =
        activeSource != nullptr ? (*activeSource)(count) : uniformIndex(generator(), count);
    if (index < 0 || index >= count) {
        throw std::out_of_range("random source answered " + std::to_string(index) +
                                " for a count of " + std::to_string(count));
    }
    return index;
}
