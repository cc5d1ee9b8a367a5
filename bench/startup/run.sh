#!/usr/bin/env bash
# Builds the program and the start-up harness, then measures start-up against a bare Qt
# window.  Usage: bench/startup/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build/bench}")
runs=${2:-15}

[[ -f $build/CMakeCache.txt ]] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target vantry-calendar startup_bench startup_bare_window \
    startup_calendar_floor >/dev/null

# PROGRAM=path measures another build of the program.
"$build/bench/startup/startup_bench" "${PROGRAM:-$build/app/vantry-calendar}" \
    "$build/bench/startup/startup_bare_window" "$build/bench/startup/startup_calendar_floor" "$runs"
