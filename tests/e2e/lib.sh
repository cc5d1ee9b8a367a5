# Helpers for the end-to-end tests. Each test copies the built program into a fresh
# directory (the program keeps its files beside its executable), runs it on an X server of
# its own and drives it with xdotool. Every wait has a limit, and a watchdog ends the whole
# test in time; on any exit the program and the X server are stopped and the directory is
# removed.
#
# A test script starts with:  source lib.sh; e2e_setup "$@"
# Arguments: the program to test, and optionally a folder for screenshots of failures.
# A test of what the program does without a window sets E2E_NO_DISPLAY=1 before e2e_setup:
# then no X server is started.

set -euo pipefail

readonly E2E_SKIP_CODE=77
E2E_LIMIT=${E2E_LIMIT:-55}
E2E_NAME=$(basename "$0" .sh)

PROGRAM_PID=
PROGRAM_STATUS=
PROGRAM_PREFIX=()
PROGRAM_ARGS=()
XVFB_PID=
WATCHDOG_PID=
E2E_TMP=
E2E_STARTED_PIDS=()

# e2e_stop_at_exit PID: a process the test started (a bus, a service) that ends with it.
e2e_stop_at_exit() { E2E_STARTED_PIDS+=("$1"); }

e2e_log() { echo "-- $*"; }

e2e_fail() {
    echo "FAIL: $*" >&2
    if [[ -n $PROGRAM_PID ]] && program_ended; then
        local status=0
        wait "$PROGRAM_PID" || status=$?
        echo "the program had ended, with status $status" >&2
        PROGRAM_PID=
    fi
    e2e_keep_screenshot
    if [[ -n $E2E_TMP && -s $E2E_TMP/program.log ]]; then
        echo "program output:" >&2
        sed 's/^/  /' "$E2E_TMP/program.log" >&2
    fi
    exit 1
}

e2e_skip() {
    echo "SKIPPED: $*"
    exit "$E2E_SKIP_CODE"
}

e2e_keep_screenshot() {
    [[ -n ${E2E_ARTIFACTS:-} && -n ${DISPLAY:-} && -n $XVFB_PID ]] || return 0
    mkdir -p "$E2E_ARTIFACTS"
    local shot=$E2E_ARTIFACTS/$E2E_NAME-failure.png
    if import -window root "$shot" 2>/dev/null; then
        echo "screenshot: $shot" >&2
    fi
}

e2e_cleanup() {
    local status=$?
    trap '' USR1 USR2
    trap - EXIT
    if [[ -n $PROGRAM_PID ]]; then
        kill -KILL "$PROGRAM_PID" 2>/dev/null || true
        wait "$PROGRAM_PID" 2>/dev/null || true
    fi
    local pid
    for pid in ${E2E_STARTED_PIDS[@]+"${E2E_STARTED_PIDS[@]}"}; do
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [[ -n $XVFB_PID ]]; then
        kill -TERM "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    if [[ -n $WATCHDOG_PID ]]; then
        kill -TERM "$WATCHDOG_PID" 2>/dev/null || true
        wait "$WATCHDOG_PID" 2>/dev/null || true
    fi
    [[ -n $E2E_TMP && -z ${E2E_KEEP:-} ]] && rm -rf "$E2E_TMP"
    exit "$status"
}

# Milliseconds on the monotonic-enough wall clock of the shell.
e2e_now_ms() {
    local now=${EPOCHREALTIME/[.,]/}
    echo $((now / 1000))
}

# wait_until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds; fails after
# SECONDS.
wait_until() {
    local limit=$1
    shift
    local deadline=$(($(e2e_now_ms) + limit * 1000))
    until "$@"; do
        (($(e2e_now_ms) < deadline)) || return 1
        sleep 0.1
    done
}

e2e_setup() {
    local program=${1:-}
    E2E_ARTIFACTS=${2:-}
    [[ -n $program ]] || e2e_fail "usage: $0 PROGRAM [SCREENSHOT_DIR]"
    [[ -x $program ]] || e2e_fail "the program is not built: $program (target vantry-calendar)"
    local tool
    if [[ -z ${E2E_NO_DISPLAY:-} ]]; then
        for tool in Xvfb xdotool xprop xwininfo import; do
            command -v "$tool" >/dev/null || e2e_fail "$tool is missing (see scripts/packages.txt)"
        done
    fi
    FAKETIME_LIBRARY=$(compgen -G '/usr/lib/*/faketime/libfaketimeMT.so.1' | head -n1 || true)
    [[ -n $FAKETIME_LIBRARY ]] || e2e_fail "libfaketime is missing (package faketime)"

    trap e2e_cleanup EXIT
    trap 'e2e_fail "the test took longer than ${E2E_LIMIT} s"' USR2
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/vantry-e2e.XXXXXX")
    APP_DIR=$E2E_TMP/app
    # A home of the test's own (see below), made before the program is copied so that it
    # is older than anything the program writes.
    mkdir "$APP_DIR" "$E2E_TMP/runtime" "$E2E_TMP/home" "$E2E_TMP/home/.config" "$E2E_TMP/home/.cache"
    chmod 700 "$E2E_TMP/runtime"
    cp "$program" "$APP_DIR/vantry-calendar"

    # The watchdog signals this shell, whose traps then stop everything it started.
    (
        sleep "$E2E_LIMIT" &
        sleeper=$!
        trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
        wait "$sleeper"
        kill -USR2 $$ 2>/dev/null
    ) &
    WATCHDOG_PID=$!

    [[ -n ${E2E_NO_DISPLAY:-} ]] || start_xvfb
    # A D-Bus session bus is the test's own or none. Without an address, libdbus would
    # autostart a bus daemon through dbus-launch (package dbus-x11) that outlives the test,
    # and a desktop's bus in the environment is not the test's to use. A test that needs a
    # bus runs inside a session of its own (atspi.sh) and sets E2E_SESSION_BUS; every other
    # gets an address that cannot be reached and so starts nothing.
    if [[ -n ${E2E_SESSION_BUS:-} ]]; then
        [[ -n ${DBUS_SESSION_BUS_ADDRESS:-} ]] || e2e_fail "the test's own D-Bus session is missing"
    else
        export DBUS_SESSION_BUS_ADDRESS=disabled:
    fi
    unset DBUS_SESSION_BUS_PID DBUS_SESSION_BUS_WINDOWID AT_SPI_BUS_ADDRESS
    # What the program and Qt keep per user (the file dialog's history, caches) stays in
    # the test's folder.
    export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$E2E_TMP/runtime HOME=$E2E_TMP/home \
        XDG_CONFIG_HOME=$E2E_TMP/home/.config XDG_CACHE_HOME=$E2E_TMP/home/.cache
}

# An X server on a display number that no other server holds (scripts/xvfb.sh), with a
# screen of E2E_SCREEN pixels (WIDTHxHEIGHT, 1024x768 unless set).
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
start_xvfb() {
    xvfb_start "$E2E_TMP/xvfb.log" -screen 0 "${E2E_SCREEN:-1024x768}x24" -dpi 96 ||
        e2e_fail "found no free display for Xvfb: $(cat "$E2E_TMP/xvfb.log")"
    export DISPLAY=$XVFB_DISPLAY
    e2e_log "display $DISPLAY, program in $APP_DIR"
}

# A process has ended once it is gone from /proc (bash reaps its children by itself) or is a
# zombie that is not yet reaped.
process_ended() { xvfb_process_ended "$1"; }

# The program's three files.
settings_file() { echo "$APP_DIR/VCalend.INI"; }
notes_file() { echo "$APP_DIR/VCal01.DAT"; }
pictures_file() { echo "$APP_DIR/VCal02.DAT"; }

# start_program [DATE]: runs the copied program from another working directory, with the
# arguments in PROGRAM_ARGS. With DATE ("2024-03-05 10:00:00") the program's clock starts at
# that moment and runs on.
start_program() {
    local when=${1:-}
    [[ -z $PROGRAM_PID ]] || e2e_fail "the program is already running"
    (
        cd "$E2E_TMP"
        if [[ -n $when ]]; then
            # NO_FAKE_STAT: with faked file times, fontconfig would rewrite the system's
            # font caches.
            export LD_PRELOAD=$FAKETIME_LIBRARY FAKETIME="@$when" FAKETIME_DONT_FAKE_MONOTONIC=1 \
                NO_FAKE_STAT=1
        fi
        exec ${PROGRAM_PREFIX[@]+"${PROGRAM_PREFIX[@]}"} "$APP_DIR/vantry-calendar" \
            ${PROGRAM_ARGS[@]+"${PROGRAM_ARGS[@]}"}
    ) >>"$E2E_TMP/program.log" 2>&1 &
    PROGRAM_PID=$!
    PROGRAM_STATUS=
    e2e_log "started the program (pid $PROGRAM_PID${when:+, clock at $when})"
}

# run_unprivileged: from now on the program runs as user and group 65534, for whom the
# permission bits of files owned by root hold (they stop nothing for root). The program's
# folder stays root's but anyone may create files in it; the user gets a home and a runtime
# folder of its own inside the test's folder.
readonly NOBODY=65534
run_unprivileged() {
    command -v setpriv >/dev/null || e2e_fail "setpriv is missing (package util-linux)"
    chmod 755 "$E2E_TMP"
    chmod 777 "$APP_DIR"
    mkdir -p "$E2E_TMP/nobody-home" "$E2E_TMP/nobody-runtime"
    chown "$NOBODY:$NOBODY" "$E2E_TMP/nobody-home" "$E2E_TMP/nobody-runtime"
    chmod 700 "$E2E_TMP/nobody-home" "$E2E_TMP/nobody-runtime"
    PROGRAM_PREFIX=(setpriv "--reuid=$NOBODY" "--regid=$NOBODY" --clear-groups
        env "HOME=$E2E_TMP/nobody-home" "XDG_RUNTIME_DIR=$E2E_TMP/nobody-runtime" \
        "XDG_CONFIG_HOME=$E2E_TMP/nobody-home/.config" "XDG_CACHE_HOME=$E2E_TMP/nobody-home/.cache")
}

# file_as_root FILE MODE TEXT: a file owned by root with the mode, holding TEXT (printf %b).
file_as_root() {
    printf '%b' "$3" >"$1"
    chown 0:0 "$1"
    chmod "$2" "$1"
}

# The general error report: a dialog with the application's title.
error_reports() {
    local id
    for id in $(visible_windows '^Vantry Calendar$'); do
        [[ $(window_type "$id") != DIALOG ]] || echo "$id"
    done
}

# answer_error_report [SECONDS]: waits for the error report and closes it with Enter.
answer_error_report() {
    wait_for "${1:-15}" error_reports || return 1
    local box=$FOUND
    keys "$box" Return
    wait_gone "$box" || e2e_fail "Enter did not close the error report"
    e2e_log "answered an error report"
}

# folder_listing: the names in the program's folder with owner, mode and size, one a line.
folder_listing() {
    (cd "$APP_DIR" && find . -mindepth 1 -maxdepth 1 ! -name vantry-calendar -printf '%f %u %m %s\n' | sort)
}

# expect_listing EXPECTED: the program's folder holds exactly these files (see folder_listing).
expect_listing() {
    local listing
    listing=$(folder_listing)
    [[ $listing == "$(printf '%b' "$1")" ]] ||
        e2e_fail "the folder holds:"$'\n'"$listing"$'\n'"expected:"$'\n'"$(printf '%b' "$1")"
}

program_ended() { [[ -z $PROGRAM_PID ]] || process_ended "$PROGRAM_PID"; }

# wait_program_exit SECONDS: waits for the program to end and sets PROGRAM_STATUS.
wait_program_exit() {
    wait_until "$1" program_ended || e2e_fail "the program still runs after $1 s"
    local status=0
    wait "$PROGRAM_PID" || status=$?
    PROGRAM_PID=
    PROGRAM_STATUS=$status
    e2e_log "the program ended with status $status"
}

expect_program_running() {
    if program_ended; then
        e2e_fail "the program ended unexpectedly"
    fi
}

# Ids of the visible top-level windows whose title matches the regular expression.
visible_windows() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null || true
}

window_type() {
    # The first type named is the one the window prefers; a dialog also names NORMAL.
    xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | sed -n 's/.*= _NET_WM_WINDOW_TYPE_\([A-Z]*\).*/\1/p'
}

# The error report shares the main window's title; only the main window is a normal window.
main_windows() {
    local id
    for id in $(visible_windows '^Vantry Calendar$'); do
        [[ $(window_type "$id") == DIALOG ]] || echo "$id"
    done
}

# first_line_of COMMAND...: prints the first line COMMAND prints; fails when it prints none.
first_line_of() {
    local line
    line=$("$@" | head -n1)
    [[ -n $line ]] && echo "$line"
}

# wait_for SECONDS COMMAND...: waits until COMMAND prints a line and sets FOUND to it. Fails
# after SECONDS, or at once when the program has ended. The loop runs in this shell, not in
# a command substitution, so that the watchdog's signal is handled at once.
FOUND=
wait_for() {
    local limit=$1
    shift
    local deadline=$(($(e2e_now_ms) + limit * 1000))
    FOUND=
    while :; do
        FOUND=$(first_line_of "$@") && return 0
        program_ended && return 1
        (($(e2e_now_ms) < deadline)) || return 1
        sleep 0.1
    done
}

# wait_window TITLE_REGEX [SECONDS]: sets FOUND to the first visible window so titled.
wait_window() { wait_for "${2:-15}" visible_windows "$1"; }

# wait_main_window [SECONDS]: sets FOUND to the main window once it is visible and drawn. A
# window is mapped before it is drawn, and until then shows the black of the screen behind.
window_drawn() {
    local colour
    colour=$(pixel "$1" 200 5)
    [[ -n $colour && $colour != 000000 ]]
}
wait_main_window() {
    local limit=${1:-15}
    wait_for "$limit" main_windows || return 1
    wait_until "$limit" window_drawn "$FOUND"
}

# wait_gone WINDOW [SECONDS]: waits until the window is no longer visible.
window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
wait_gone() { wait_until "${2:-10}" window_gone "$1"; }

# click WINDOW X Y [COUNT]: left click (COUNT 2: double click) at a place in the window.
click() {
    local window=$1 x=$2 y=$3 count=${4:-1}
    xdotool mousemove --window "$window" "$x" "$y"
    sleep 0.1
    xdotool click --repeat "$count" --delay 80 1
    sleep 0.1
}

# focus WINDOW: gives the window the keyboard focus (there is no window manager to do it).
focus() {
    xdotool windowfocus "$1" 2>/dev/null || true
    sleep 0.1
}

# keys WINDOW KEY...: presses keys in the window, e.g. keys "$w" Return.
keys() {
    local window=$1
    shift
    focus "$window"
    xdotool key --delay 30 "$@"
    sleep 0.1
}

# type_text WINDOW TEXT: types the text into the focused control of the window.
type_text() {
    focus "$1"
    xdotool type --delay 30 "$2"
    sleep 0.1
}

# pixel WINDOW X Y: the colour of one pixel of the window, as rrggbb.
pixel() {
    local window=$1 x=$2 y=$3 origin
    origin=$(xdotool getwindowgeometry --shell "$window")
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$origin"
    import -window root -crop "1x1+$((X + x))+$((Y + y))" -depth 8 txt:- 2>/dev/null |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n1 | tr 'A-F' 'a-f'
}

# darkest WINDOW X Y WIDTH HEIGHT: the darkest grey level, 0 to 255, in a region of the window.
darkest() {
    local window=$1 x=$2 y=$3 width=$4 height=$5 origin
    origin=$(xdotool getwindowgeometry --shell "$window")
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$origin"
    import -window root -crop "${width}x${height}+$((X + x))+$((Y + y))" -colorspace Gray \
        -format '%[fx:int(255*minima)]' info:- 2>/dev/null
}

region_has_dark() { (($(darkest "$@") < 128)); }

# A file's bytes, with CR and LF made visible, for messages and comparisons.
shown_bytes() { od -An -c "$1" | tr -s ' ' | tr -d '\n'; }

# file_holds FILE EXPECTED: whether the file holds exactly EXPECTED, whose \r and \n are CR
# and LF; expect_bytes fails the test when it does not.
file_holds() {
    printf '%b' "$2" >"$E2E_TMP/expected"
    [[ -f $1 ]] && cmp -s "$1" "$E2E_TMP/expected"
}
expect_bytes() {
    local file=$1 expected=$2
    [[ -f $file ]] || e2e_fail "$(basename "$file") is missing"
    file_holds "$file" "$expected" ||
        e2e_fail "$(basename "$file") holds [$(shown_bytes "$file")], expected [$(shown_bytes "$E2E_TMP/expected")]"
}

# wait_bytes FILE EXPECTED [SECONDS]: waits until the file holds exactly EXPECTED, as a
# write that follows a dialog's closing may come a moment after the dialog has gone; then
# fails as expect_bytes does.
wait_bytes() {
    wait_until "${3:-10}" file_holds "$1" "$2" || true
    expect_bytes "$1" "$2"
}

# day_key DATE: the month and day of a date as mmdd.
day_key() { date -d "$1" +%m%d; }

# The main window's controls, in window coordinates (the window is laid out at 474 x 295).
readonly DOOR_X=20 DOOR_Y=28                  # ExplorerButton1 at 0,8 in Panel1, 41 x 41
readonly OPTIONS_X=356 OPTIONS_Y=24           # btnOptions at 320,16 in Panel1, 73 x 17
readonly ADD_MESSAGE_X=376 ADD_MESSAGE_Y=275  # btnAddDate at 304,16 in Panel3 (0,247), 145 x 25
readonly NOTES_X=400 NOTES_Y=150              # txtNotes at 328,57, 146 x 190
readonly OTHER_PICTURE_X=53 OTHER_PICTURE_Y=233 # btnRandomPicture in Panel2 (1,168 in panPictures)

# calendar_cell COLUMN ROW: the middle of a cell of the month grid, which lies at 105,74 and
# is 223 x 173 with the notes shown: cells 31 x 23 with one-pixel lines between them.
calendar_cell() { echo "$((105 + $1 * 32 + 15)) $((74 + $2 * 24 + 11))"; }

# close_by_door WINDOW: clicks the close button and waits for the program to end.
close_by_door() {
    click "$1" "$DOOR_X" "$DOOR_Y"
    wait_program_exit 15
}
