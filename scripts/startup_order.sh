#!/usr/bin/env bash
# Writes app/startup-order.txt: the functions of the program that a start-up runs, which the
# link lays out together at the front of the executable's code (app/CMakeLists.txt). Run it
# after changing what start-up does; a stale list costs memory, never correctness.
#   scripts/startup_order.sh [BUILD_DIR]        (default: build/release)
# The program starts under callgrind on an X server of its own, once with no files and once
# with full files (those of the start-up benchmark), and runs for a few seconds past the
# first showing of its window so that the clock and the ticker have ticked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/release}")
settle=${SETTLE_SECONDS:-4}

for tool in valgrind callgrind_control Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (scripts/setup.sh installs it)" >&2; exit 1; }
done
cmake --build "$build" --target vantry-calendar startup_bench >/dev/null

work=$(mktemp -d)
xvfb=""
cleanup() {
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# An X server on a display number that no other server holds.
source "$root/scripts/xvfb.sh"
xvfb_start "$work/xvfb.log" -screen 0 1280x1024x24 ||
    { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
xvfb=$XVFB_PID
# No session bus: an address that cannot be reached keeps libdbus from autostarting a bus
# daemon through dbus-launch, whose start would also be recorded.
export DISPLAY=$XVFB_DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime \
    DBUS_SESSION_BUS_ADDRESS=disabled:
unset AT_SPI_BUS_ADDRESS
mkdir -m 700 "$work/runtime"

mkdir "$work/empty" "$work/full"
cp "$build/app/vantry-calendar" "$work/empty/"
cp "$build/app/vantry-calendar" "$work/full/"
"$build/bench/startup/startup_bench" --write-full-files "$work/full"

for scenario in empty full; do
    program=$work/$scenario/vantry-calendar
    # valgrind's control pipes go into the work folder, which is removed however this ends.
    (cd "$work/$scenario" && exec valgrind --tool=callgrind --vgdb-prefix="$work/vgdb" \
        --demangle=no --compress-strings=no --callgrind-out-file="$work/$scenario.callgrind" \
        "$program" >"$work/$scenario.log" 2>&1) &
    pid=$!
    if ! timeout 120 xdotool search --sync --onlyvisible --name '^Vantry Calendar$' >/dev/null; then
        echo "the window did not show ($scenario); see the log:" >&2
        cat "$work/$scenario.log" >&2
        exit 1
    fi
    sleep "$settle"
    callgrind_control --vgdb-prefix="$work/vgdb" --dump "$pid" >/dev/null 2>&1
    for _ in $(seq 100); do compgen -G "$work/$scenario.callgrind.*" >/dev/null && break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    compgen -G "$work/$scenario.callgrind.*" >/dev/null ||
        { echo "callgrind wrote no profile ($scenario)" >&2; exit 1; }
done

# The functions whose code ran in the program itself (not in a library), under their
# mangled names; "'2" marks a recursive call's cost and is not part of the name.
out=$root/app/startup-order.txt
{
    echo "# The program's functions a start-up runs, laid out together at the front of its code"
    echo "# (app/CMakeLists.txt). Written by scripts/startup_order.sh; do not edit by hand."
    awk '/^ob=/ { ours = ($0 ~ /\/vantry-calendar$/) }
         /^fn=/ && ours { name = substr($0, 4); sub(/'\''[0-9]+$/, "", name); print name }' \
        "$work"/*.callgrind.* | grep -v -e '^0x' -e ' ' | LC_ALL=C sort -u
} >"$out"
echo "$(grep -vc '^#' "$out") functions in $out"
