#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT end the program at every moment, the boxes of start-up
# included (today's message before the main window shows, a picture error), and save each
# file exactly once. The saves are counted by their final renames, seen with strace.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
command -v strace >/dev/null || e2e_fail "strace is missing (see scripts/packages.txt)"
strace -f -o /dev/null true 2>/dev/null || e2e_skip "this machine does not allow tracing"

readonly TODAY="2024-03-05 10:00:00"
convert -size 4x4 xc:red "BMP3:$APP_DIR/red.bmp"

# start_traced: starts the program under strace, which records every rename.
TRACE=$E2E_TMP/renames.trace
STRACE_PID=
start_traced() {
    : >"$E2E_TMP/program.log"
    rm -f "$TRACE"
    (
        cd "$E2E_TMP"
        exec strace -f -qq -o "$TRACE" -e trace=rename,renameat,renameat2 \
            -E "LD_PRELOAD=$FAKETIME_LIBRARY" -E "FAKETIME=@$TODAY" \
            -E FAKETIME_DONT_FAKE_MONOTONIC=1 -E NO_FAKE_STAT=1 "$APP_DIR/vantry-calendar"
    ) >>"$E2E_TMP/program.log" 2>&1 &
    STRACE_PID=$!
    # The program is strace's child; the signals go to it, and its status comes back
    # through strace's own.
    wait_until 10 pgrep -P "$STRACE_PID" >/dev/null || e2e_fail "the program did not start"
    PROGRAM_PID=$STRACE_PID
    TRACEE_PID=$(pgrep -P "$STRACE_PID")
    e2e_log "started the program under strace (pid $TRACEE_PID, clock at $TODAY)"
}

# renames_onto NAME: how many successful renames replaced the file NAME.
renames_onto() { grep -E "rename.*\"[^\"]*/$1\"" "$TRACE" | grep -cv ' = -1 ' || true; }

expect_saved_once() {
    local file
    for file in VCal01.DAT VCal02.DAT; do
        local count
        count=$(renames_onto "$file")
        [[ $count == 1 ]] || e2e_fail "$1: $file was saved $count times, not once"
    done
    expect_bytes "$(notes_file)" 'kept\r\nnotes'
    expect_bytes "$(pictures_file)" "$2"
    expect_bytes "$(settings_file)" '[DATES]\r\n0305=Dentist at nine\r\n'
}

reset_files() {
    printf 'kept\r\nnotes' >"$(notes_file)"
    printf '%b' "$1" >"$(pictures_file)"
    printf '[DATES]\r\n0305=Dentist at nine\r\n' >"$(settings_file)"
}

for signal in TERM HUP INT; do
    e2e_log "SIG$signal while today's message is shown before the main window"
    reset_files "$APP_DIR/red.bmp\r\n"
    start_traced
    wait_window '^Information$' 20 || e2e_fail "today's message box did not appear"
    [[ -z $(main_windows) ]] || e2e_fail "the main window showed before the message box"
    kill -"$signal" "$TRACEE_PID"
    wait_program_exit 10
    [[ $PROGRAM_STATUS == 0 ]] || e2e_fail "SIG$signal gave exit status $PROGRAM_STATUS"
    [[ -z $(visible_windows 'Vantry Calendar|Information|Error') ]] || e2e_fail "a window is left"
    expect_saved_once "SIG$signal at the message box" "$APP_DIR/red.bmp\r\n"
done

e2e_log "SIGTERM while a picture error is shown at start-up"
reset_files 'missing.bmp\r\n'
printf '[DATES]\r\n0305=Dentist at nine\r\n' >"$(settings_file)"
start_traced
wait_window '^Information$' 20 || e2e_fail "today's message box did not appear"
keys "$FOUND" Return
wait_window '^Error$' 10 || e2e_fail "the picture error did not appear"
kill -TERM "$TRACEE_PID"
wait_program_exit 10
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "SIGTERM gave exit status $PROGRAM_STATUS"
expect_saved_once "SIGTERM at the picture error" 'missing.bmp\r\n'

e2e_log "SIGTERM while the main window is shown"
reset_files "$APP_DIR/red.bmp\r\n"
start_traced
wait_window '^Information$' 20 || e2e_fail "today's message box did not appear"
keys "$FOUND" Return
wait_main_window 10 || e2e_fail "the main window did not appear"
kill -TERM "$TRACEE_PID"
wait_program_exit 10
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "SIGTERM gave exit status $PROGRAM_STATUS"
expect_saved_once "SIGTERM while running" "$APP_DIR/red.bmp\r\n"
echo "PASS"
