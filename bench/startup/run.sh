#!/usr/bin/env bash
# Builds the program and the start-up harness, then measures start-up against a bare Qt
# window.  Usage: bench/startup/run.sh [BUILD_DIR] [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build/bench}")
runs=${2:-15}

[[ -f $build/CMakeCache.txt ]] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target vantry-calendar startup_bench startup_bare_window >/dev/null

picture=$(mktemp --suffix=.bmp)
trap 'rm -f "$picture"' EXIT
convert -size 20x20 xc:'#008000' BMP3:"$picture"
"$build/bench/startup/startup_bench" "$build/app/vantry-calendar" \
    "$build/bench/startup/startup_bare_window" "$picture" "$runs"
