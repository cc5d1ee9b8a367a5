#!/usr/bin/env bash
# Sets everything up and runs the whole test suite.
#   scripts/test.sh            the normal build
#   scripts/test.sh asan       the same suite built with AddressSanitizer and UBSan
#   scripts/test.sh fuzz       a short run of every fuzz target
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
"$root/scripts/setup.sh" "$kind"
build="$root/build/$kind"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [[ $kind == fuzz ]]; then
    exec "$root/tests/fuzz/run.sh" "$build" "${FUZZ_SECONDS:-20}"
fi
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
