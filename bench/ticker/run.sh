#!/usr/bin/env bash
# CPU time the program uses over 30 s once started: with no message, with a message typing
# every 200 ms, and a bare Qt window whose one label changes every second. All three run
# under the same fixed clock (libfaketime), each alone on an X server started here.
#   Usage: bench/ticker/run.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/bench}
span=${2:-30}
today='2024-03-05 10:00:00'
message='Dentist at nine, then the car to the garage before noon'

[[ -f $build/CMakeCache.txt ]] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target vantry-calendar ticker_bare_label >/dev/null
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

# An X server on a display number of its own (with a lock file, unlike -displayfd); started
# with SIGUSR1 ignored, it signals this shell once it accepts connections.
xvfb_ready=
trap 'xvfb_ready=1' USR1
for _ in 1 2 3 4 5 6 7 8; do
    display=$((100 + RANDOM % 900))
    [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]] && continue
    (
        trap '' USR1
        exec Xvfb ":$display" -screen 0 1024x768x24 -dpi 96 -nolisten tcp -noreset
    ) 2>/dev/null &
    xvfb=$!
    for _ in $(seq 100); do
        [[ -n $xvfb_ready ]] || ! kill -0 "$xvfb" 2>/dev/null && break
        sleep 0.1
    done
    [[ -n $xvfb_ready ]] && break
    wait "$xvfb" 2>/dev/null || true
    xvfb=
done
[[ -n $xvfb_ready ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime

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

# cpu_ticks PID: user plus system time of the process, in clock ticks.
cpu_ticks() {
    local stat
    stat=$(<"/proc/$1/stat")
    read -r -a fields <<<"${stat##*) }"
    echo $((fields[11] + fields[12]))
}

# measure NAME DIRECTORY EXECUTABLE: prints the CPU milliseconds used over the span.
tick_ms=$((1000 / $(getconf CLK_TCK)))
measure() {
    local name=$1 executable=$2
    (
        cd "$work"
        export LD_PRELOAD=$faketime_library FAKETIME="@$today" FAKETIME_DONT_FAKE_MONOTONIC=1
        exec "$executable"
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
    local before after
    before=$(cpu_ticks "$program")
    sleep "$span"
    after=$(cpu_ticks "$program")
    kill -KILL "$program"
    wait "$program" 2>/dev/null || true
    program=
    echo $(((after - before) * tick_ms))
}

mkdir "$work/idle" "$work/ticker"
cp "$build/app/vantry-calendar" "$work/idle/"
cp "$build/app/vantry-calendar" "$work/ticker/"
printf '[SETTINGS]\r\nScrollSpeed=200\r\n[DATES]\r\n%s=%s\r\n' \
    "$(date -d "$today" +%m%d)" "$message" >"$work/ticker/VCalend.INI"

idle=$(measure idle "$work/idle/vantry-calendar")
ticker=$(measure ticker "$work/ticker/vantry-calendar")
bare=$(measure bare "$build/bench/ticker/ticker_bare_label")

echo "CPU time (user + system) over $span s after start-up, in ms (resolution $tick_ms ms):"
share() { awk -v ms="$1" -v span="$span" 'BEGIN { printf "%.2f", ms / (span * 10) }'; }
printf '  %-34s %6d  (%s %% of one core)\n' \
    "program, no message" "$idle" "$(share "$idle")" \
    "program, message typing at 200 ms" "$ticker" "$(share "$ticker")" \
    "bare Qt label, 1 s timer" "$bare" "$(share "$bare")"
ratio() {
    if (($2 > 0)); then awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; else echo "n/a"; fi
}
echo "ratios: no message / bare $(ratio "$idle" "$bare"), typing / bare $(ratio "$ticker" "$bare"), typing / no message $(ratio "$ticker" "$idle")"
