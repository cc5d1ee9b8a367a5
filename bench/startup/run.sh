#!/usr/bin/env bash
# Builds the program and the start-up harness, then measures start-up against a bare Qt
# window.  Usage: bench/startup/run.sh [BUILD_DIR] [RUNS] [PASSES]
# Each pass starts an X server of its own and runs every scenario RUNS times; with more
# than one pass, a last table gives the median over the passes of each pass's figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build/bench}")
runs=${2:-15}
passes=${3:-1}

[[ -f $build/CMakeCache.txt ]] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target vantry-calendar startup_bench startup_bare_window \
    startup_calendar_floor >/dev/null

tables=$(mktemp)
trap 'rm -f "$tables"' EXIT
for ((pass = 1; pass <= passes; ++pass)); do
    ((passes == 1)) || echo "pass $pass of $passes"
    # PROGRAM=path measures another build of the program.
    "$build/bench/startup/startup_bench" "${PROGRAM:-$build/app/vantry-calendar}" \
        "$build/bench/startup/startup_bare_window" "$build/bench/startup/startup_calendar_floor" \
        "$runs" | tee -a "$tables"
done
((passes == 1)) && exit 0

# The rows of the tables are "NAME median min max VmRSS dirty own time/bare RSS/bare":
# eight numbers after the name's words.
echo "median of the $passes passes"
awk '
    function median(list,    n, i, j, t, v) {
        n = split(list, v, " ")
        for (i = 2; i <= n; ++i)
            for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    }
    NF >= 9 && $(NF - 7) ~ /^[0-9.]+$/ && $(NF - 8) !~ /^[0-9.]+$/ {
        name = ""
        for (i = 1; i <= NF - 8; ++i) name = name (i > 1 ? " " : "") $i
        if (!(name in seen)) { seen[name] = 1; order[++count] = name }
        for (c = 0; c < 8; ++c) column[name, c] = column[name, c] " " $(NF - 7 + c)
    }
    END {
        printf "%-22s %10s %10s %10s %10s %12s %12s\n", "", "median ms", "VmRSS kB", "dirty kB",
            "own kB", "time / bare", "RSS / bare"
        for (k = 1; k <= count; ++k) {
            name = order[k]
            printf "%-22s %10.1f %10d %10d %10d %12.2f %12.2f\n", name, median(column[name, 0]),
                median(column[name, 3]), median(column[name, 4]), median(column[name, 5]),
                median(column[name, 6]), median(column[name, 7])
        }
    }' "$tables"
