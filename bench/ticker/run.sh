#!/usr/bin/env bash
# CPU time and wake-ups of the program over 30 s once started: with no message, with a
# message typing every 200 ms; beside a bare Qt window whose one label changes every second,
# and the same window typing the message into a fixed-size label every 200 ms (the Qt
# floor for typing). All run under the same fixed clock (libfaketime, with NO_FAKE_STAT so
# that fontconfig's system caches are left alone), each alone on an X server started here.
#   Usage: bench/ticker/run.sh [BUILD_DIR] [SECONDS]
#   PROGRAM=path measures another build of the program (its files are copied beside it).
set -euo pipefail
shopt -s inherit_errexit
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath -m "${1:-$root/build/bench}")
span=${2:-30}
today='2024-03-05 10:00:00'
message='Dentist at nine, then the car to the garage before noon'

[[ -f $build/CMakeCache.txt ]] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target vantry-calendar ticker_bare_label >/dev/null
program_binary=${PROGRAM:-$build/app/vantry-calendar}
faketime_library=$(compgen -G '/usr/lib/*/faketime/libfaketimeMT.so.1' | head -n1)

work=$(mktemp -d /tmp/vantry-ticker.XXXXXX)
xvfb=
program=
cleanup() {
    trap '' USR1
    [[ -n $program ]] && kill -KILL "$program" 2>/dev/null && wait "$program" 2>/dev/null
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"

# An X server on a display number that no other server holds.
source "$root/scripts/xvfb.sh"
xvfb_start "$work/xvfb.log" -screen 0 1024x768x24 -dpi 96 ||
    { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
xvfb=$XVFB_PID
# No session bus: an address that cannot be reached keeps libdbus from autostarting a bus
# daemon through dbus-launch, which would outlive the run and wake up on its own.
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset AT_SPI_BUS_ADDRESS
export DISPLAY=$XVFB_DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime

# wait_window TITLE: the id of the first visible window so titled, within 20 s.
wait_window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) || true
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window '$1' appeared" >&2
    return 1
}

# cpu_ticks PID: user plus system time of the process (all its threads), in clock ticks.
cpu_ticks() {
    local stat fields
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    read -r -a fields <<<"${stat##*) }"
    echo $((fields[11] + fields[12]))
}

# cpu_ns PID: the run time of the process's live threads in nanoseconds, a finer measure of
# the same (a thread that ended takes its share with it).
cpu_ns() {
    local total=0 task ns
    for task in /proc/"$1"/task/*/schedstat; do
        read -r ns _ 2>/dev/null <"$task" || continue
        total=$((total + ns))
    done
    echo "$total"
}

# wakeups PID: how many times the process's live threads were put on a CPU.
wakeups() {
    local total=0 task runs
    for task in /proc/"$1"/task/*/schedstat; do
        read -r _ _ runs 2>/dev/null <"$task" || continue
        total=$((total + runs))
    done
    echo "$total"
}

# measure NAME EXECUTABLE [ARGS...]: runs it until its window shows, then sets used_ms (from
# the clock ticks), used_us (from the thread run times) and woke (times run) for the next span.
tick_ms=$((1000 / $(getconf CLK_TCK)))
measure() {
    local name=$1 executable=$2
    shift 2
    (
        cd "$work"
        export LD_PRELOAD=$faketime_library FAKETIME="@$today" FAKETIME_DONT_FAKE_MONOTONIC=1 \
            NO_FAKE_STAT=1
        exec "$executable" "$@"
    ) >"$work/$name.log" 2>&1 &
    program=$!
    if [[ $name == ticker ]]; then
        local box
        box=$(wait_window Information)
        xdotool windowfocus "$box"
        sleep 0.2
        xdotool key Return
    fi
    wait_window 'Vantry Calendar' >/dev/null
    sleep 1
    local ticks_before ticks_after ns_before ns_after runs_before runs_after
    ticks_before=$(cpu_ticks "$program") && ns_before=$(cpu_ns "$program") &&
        runs_before=$(wakeups "$program") && sleep "$span" &&
        ticks_after=$(cpu_ticks "$program") && ns_after=$(cpu_ns "$program") &&
        runs_after=$(wakeups "$program") || {
        echo "$name ended before the measure was done; its output:" >&2
        cat "$work/$name.log" >&2
        exit 1
    }
    kill -KILL "$program"
    wait "$program" 2>/dev/null || true
    program=
    used_ms=$(((ticks_after - ticks_before) * tick_ms))
    used_us=$(((ns_after - ns_before) / 1000))
    woke=$((runs_after - runs_before))
}

mkdir "$work/idle" "$work/ticker"
cp "$program_binary" "$work/idle/vantry-calendar"
cp "$program_binary" "$work/ticker/vantry-calendar"
printf '[SETTINGS]\r\nScrollSpeed=200\r\n[DATES]\r\n%s=%s\r\n' \
    "$(date -d "$today" +%m%d)" "$message" >"$work/ticker/VCalend.INI"

measure idle "$work/idle/vantry-calendar"
idle=$used_ms idle_us=$used_us idle_woke=$woke
measure ticker "$work/ticker/vantry-calendar"
ticker=$used_ms ticker_us=$used_us ticker_woke=$woke
measure bare "$build/bench/ticker/ticker_bare_label"
bare=$used_ms bare_us=$used_us bare_woke=$woke
measure floor "$build/bench/ticker/ticker_bare_label" --typing "$message"
floor=$used_ms floor_us=$used_us floor_woke=$woke

echo "CPU time over $span s after start-up: utime+stime in ms (resolution $tick_ms ms), the"
echo "threads' run time in ms from schedstat, and how often the threads were run (wake-ups):"
row() {
    awk -v name="$1" -v ms="$2" -v us="$3" -v woke="$4" -v span="$span" 'BEGIN {
        printf "  %-38s %6d ms  %9.1f ms  %6d wake-ups  (%.3f %% of one core)\n", name, ms,
            us / 1000, woke, us / (span * 10000) }'
}
row "program, no message" "$idle" "$idle_us" "$idle_woke"
row "program, message typing at 200 ms" "$ticker" "$ticker_us" "$ticker_woke"
row "bare Qt label, 1 s timer" "$bare" "$bare_us" "$bare_woke"
row "Qt floor: fixed label typing at 200 ms" "$floor" "$floor_us" "$floor_woke"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "n/a" }'; }
echo "ratios (schedstat): no message / bare $(ratio "$idle_us" "$bare_us")," \
    "typing / floor $(ratio "$ticker_us" "$floor_us"), typing / no message $(ratio "$ticker_us" "$idle_us")"
