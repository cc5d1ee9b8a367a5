#!/usr/bin/env bash
# How long the options dialog takes to open with a long picture list, with and without an
# accessibility client (a screen reader's stand-in listening on the AT-SPI bus), and how
# long start-up takes with the same list. Run by hand, never as a test:
#
#   bench/options_open/run.sh build/release [COUNTS...]     (default: 1000 10000 100000 1000000)
#
# Under Xvfb, best of three: start-up is the time from the start until the main window is
# mapped; opening is the time from Ctrl+O until the Options window is mapped, has been
# read by the client when there is one, and has answered Esc (so the program is free
# again). The client is a screen reader's stand-in
# (tests/e2e/atspi_reader.py review) that reads the whole of each window that becomes
# active, as a screen reader presents a new dialog.
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR [COUNTS...]}
shift || true
counts=("$@")
((${#counts[@]})) || counts=(1000 10000 100000 1000000)
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$build/app/vantry-calendar")
reader=$here/../../tests/e2e/atspi_reader.py
xvfb_helpers=$here/../../scripts/xvfb.sh
source "$xvfb_helpers"

# Without the client there is no session bus: an address that cannot be reached keeps
# libdbus from autostarting a bus daemon through dbus-launch, which would outlive the run
# and add its own start to the measure. With the client, dbus-run-session sets its own.
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset AT_SPI_BUS_ADDRESS

work=$(mktemp -d "${TMPDIR:-/tmp}/vantry-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/runtime" "$work/home"
chmod 700 "$work/runtime"
# A home of its own: the AT-SPI bus keeps its socket and caches under the home's cache and
# the runtime folder, and Qt its per-user settings, all removed with the work folder.
export HOME=$work/home XDG_CACHE_HOME=$work/home/.cache XDG_CONFIG_HOME=$work/home/.config \
    XDG_RUNTIME_DIR=$work/runtime

# waits SECONDS COMMAND...: runs COMMAND every 10 ms until it succeeds, at most SECONDS.
waits() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.01
    done
}
mapped() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
reviewed() { grep -q '^reviewed Options' "$work/events" 2>/dev/null; }
unmapped() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# One measure: $1 = with or without, $2 = entry count. Prints "startup_ms options_ms".
measure_once() {
    local mode=$1 count=$2
    # A display number no other server holds, the server ready before the program starts.
    xvfb_start "$work/xvfb.log" -screen 0 1024x768x24 ||
        { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; return 1; }
    local xvfb=$XVFB_PID
    local listener=
    (
        export DISPLAY=$XVFB_DISPLAY XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
        if [[ $mode == with ]]; then
            export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
        else
            unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
            export NO_AT_BRIDGE=1 QT_ACCESSIBILITY=0
        fi
        cd "$work/app"
        local start end
        start=$(date +%s%N)
        ./vantry-calendar >/dev/null 2>&1 &
        local app=$!
        waits 60 mapped '^Vantry Calendar$' || echo "the main window did not appear" >&2
        end=$(date +%s%N)
        local startup=$(((end - start) / 1000000))
        if [[ $mode == with ]]; then
            rm -f "$work/events"
            /usr/bin/python3 "$reader" review "Vantry Calendar" "$work/events" &
            listener=$!
            timeout 20 bash -c "until grep -q listening '$work/events' 2>/dev/null; do sleep 0.1; done"
        fi
        local window
        window=$(xdotool search --onlyvisible --name '^Vantry Calendar$' | head -n1)
        xdotool windowfocus "$window"
        sleep 0.3
        start=$(date +%s%N)
        xdotool key ctrl+o
        waits 600 mapped '^Options$' || echo "the options dialog did not appear" >&2
        local dialog
        dialog=$(xdotool search --onlyvisible --name '^Options$' | head -n1)
        if [[ $mode == with ]]; then
            # The reader has read the new window: the user hears it only now.
            waits 600 reviewed || echo "the client did not read the dialog" >&2
        fi
        xdotool windowfocus "$dialog" 2>/dev/null || true
        xdotool key Escape
        waits 600 unmapped "$dialog" || echo "the options dialog did not close" >&2
        end=$(date +%s%N)
        echo "$startup $(((end - start) / 1000000))"
        [[ -n ${BENCH_SHOW_EVENTS:-} && -f $work/events ]] && grep reviewed "$work/events" >&2
        kill -KILL "$app" ${listener:+"$listener"} 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    )
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
}

run_mode() {
    local mode=$1 count=$2 best_start=999999 best_open=999999 s o
    for _ in 1 2 3; do
        read -r s o < <(measure_once "$mode" "$count")
        ((s < best_start)) && best_start=$s
        ((o < best_open)) && best_open=$o
    done
    printf '%-8s %8d entries: start-up %6d ms, options dialog opens in %6d ms\n' \
        "$mode" "$count" "$best_start" "$best_open"
}

convert -size 8x8 xc:red BMP3:"$work/red.bmp"
for count in "${counts[@]}"; do
    rm -rf "$work/app"
    mkdir "$work/app"
    cp "$program" "$work/app/"
    awk -v n="$count" -v p="$work/red.bmp" 'BEGIN { for (i = 0; i < n; i++) printf "%s\r\n", p }' >"$work/app/VCal02.DAT"
    run_mode without "$count"
    export -f measure_once run_mode waits mapped reviewed unmapped
    export work reader xvfb_helpers
    # The client's bus is a session of its own, ended with the measure.
    dbus-run-session -- bash -c "source \"\$xvfb_helpers\"; run_mode with $count" 2>/dev/null
done
