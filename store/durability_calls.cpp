/*
 * Keeps one process-wide pair of calls, which a scoped guard swaps and later restores; nested
 * guards must therefore end in reverse order.
 */
#include "store/durability_calls.h"

#include <cstdio>
#include <unistd.h>

namespace {

DurabilityCalls& current() {
    static DurabilityCalls calls{::fsync, ::rename};
    return calls;
}

} // namespace

const DurabilityCalls& durabilityCalls() {
    return current();
}

ScopedDurabilityCalls::ScopedDurabilityCalls(DurabilityCalls calls) : previous_(current()) {
    current() = calls;
}

ScopedDurabilityCalls::~ScopedDurabilityCalls() {
    current() = previous_;
}
