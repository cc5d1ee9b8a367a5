#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a few seconds each; any crash fails.
#   tests/fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-20}
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t targets < <(find "$build/tests/fuzz" -type f -name 'fuzz_*' -perm -u+x | sort)
if ((${#targets[@]} == 0)); then
    echo "no fuzz targets found in $build" >&2
    exit 1
fi
failed=0
for target in "${targets[@]}"; do
    name=$(basename "$target")
    work=$(mktemp -d)
    seeds="$here/corpus/$name"
    corpus=("$work")
    [[ -d $seeds ]] && corpus+=("$seeds")
    echo "== $name for ${seconds}s"
    # The picture targets start Qt, which makes /tmp/runtime-$USER without a runtime folder.
    if ! (cd "$work" && XDG_RUNTIME_DIR="$work/runtime" "$target" -max_total_time="$seconds" \
            -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 "${corpus[@]}" \
            >"$work/log" 2>&1); then
        tail -n 60 "$work/log"
        echo "FAILED: $name"
        failed=$((failed + 1))
    fi
    rm -rf "$work"
done
echo "$(( ${#targets[@]} - failed )) passed, $failed failed"
((failed == 0))
