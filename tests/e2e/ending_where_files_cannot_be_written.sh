#!/usr/bin/env bash
# Run by a user who cannot write the program's folder, the program can still be ended: a
# close that fails again asks whether to end anyway (No keeps it running, Yes ends it), and
# SIGTERM ends it, also while an error report is open. Each way names on stderr what could
# not be saved, ends with a non-zero status and leaves every file as it was.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

# The folder and the files belong to root; uid 65534 may read them, not write them.
chmod 755 "$E2E_TMP" "$APP_DIR"
printf 'old notes' >"$(notes_file)"
convert -size 4x4 xc:red "BMP3:$APP_DIR/red.bmp"
printf '%s\r\n' "$APP_DIR/red.bmp" >"$(pictures_file)"
printf '[SETTINGS]\r\nScrollSpeed=100\r\n' >"$(settings_file)"
chmod 644 "$(notes_file)" "$(pictures_file)" "$(settings_file)" "$APP_DIR/red.bmp"
mkdir -m 700 "$E2E_TMP/nobody"
chown 65534:65534 "$E2E_TMP/nobody"
snapshot() { for f in "$APP_DIR"/*; do echo "$f $(sha256sum <"$f")"; done; ls -la "$APP_DIR" | awk '{print $1, $NF}'; }
before=$(snapshot)

start_program_unprivileged() {
    [[ -z $PROGRAM_PID ]] || e2e_fail "the program is already running"
    : >"$E2E_TMP/program.log"
    (
        cd "$E2E_TMP/nobody"
        export HOME=$E2E_TMP/nobody XDG_RUNTIME_DIR=$E2E_TMP/nobody XDG_CACHE_HOME=$E2E_TMP/nobody
        exec setpriv --reuid=65534 --regid=65534 --clear-groups "$APP_DIR/vantry-calendar"
    ) >>"$E2E_TMP/program.log" 2>&1 &
    PROGRAM_PID=$!
    e2e_log "started the program as uid 65534 (pid $PROGRAM_PID)"
}

# Dialog windows on screen (the error report and the question share the program's title).
dialogs() {
    local id
    for id in $(visible_windows '^Vantry Calendar$'); do
        [[ $(window_type "$id") == DIALOG ]] && echo "$id"
    done
    return 0
}
wait_dialog() { wait_for 10 dialogs || e2e_fail "$1 did not appear"; }
# close_and_answer_report: clicks the door and dismisses the error report that follows.
close_and_answer_report() {
    click "$window" "$DOOR_X" "$DOOR_Y"
    wait_dialog "the error report"
    local report=$FOUND
    keys "$report" Return
    wait_gone "$report" || e2e_fail "the error report stayed open"
}

expected_lines() {
    printf 'Vantry Calendar: the notes could not be saved: Cannot create file %s.\n' "$(notes_file)"
    printf 'Vantry Calendar: the picture list could not be saved: Cannot create file %s.\n' \
        "$(pictures_file)"
}
expect_stderr_names_both() {
    local wanted
    wanted=$(expected_lines)
    grep -qxF -- "$(sed -n 1p <<<"$wanted")" "$E2E_TMP/program.log" &&
        grep -qxF -- "$(sed -n 2p <<<"$wanted")" "$E2E_TMP/program.log" ||
        e2e_fail "stderr does not name both files as not saved"
}

e2e_log "a close that fails again asks; No keeps the program, Yes ends it"
start_program_unprivileged
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
click "$window" "$NOTES_X" "$NOTES_Y"
type_text "$window" typed
# The first failure: the report alone, the window stays open.
close_and_answer_report
sleep 0.5
[[ -z $(dialogs) ]] || e2e_fail "a question followed the first failed close"
expect_program_running
# The second: the report, then the question; Return takes its default, No.
close_and_answer_report
wait_dialog "the end-anyway question"
question=$FOUND
keys "$question" Return
wait_gone "$question" || e2e_fail "the question stayed open"
sleep 0.5
expect_program_running
[[ -n $(main_windows) ]] || e2e_fail "No closed the main window"
# Once more, and Yes.
close_and_answer_report
wait_dialog "the end-anyway question"
keys "$FOUND" alt+y
wait_program_exit 10
[[ $PROGRAM_STATUS == 1 ]] || e2e_fail "ending anyway gave exit status $PROGRAM_STATUS, not 1"
expect_stderr_names_both
[[ $(snapshot) == "$before" ]] || e2e_fail "the files changed: $(snapshot)"

e2e_log "SIGTERM while running ends the program"
start_program_unprivileged
wait_main_window 20 || e2e_fail "the main window did not appear"
kill -TERM "$PROGRAM_PID"
wait_program_exit 10
[[ $PROGRAM_STATUS == 1 ]] || e2e_fail "SIGTERM gave exit status $PROGRAM_STATUS, not 1"
expect_stderr_names_both
[[ $(snapshot) == "$before" ]] || e2e_fail "the files changed: $(snapshot)"

e2e_log "SIGTERM while the error report of a failed close is open ends the program"
start_program_unprivileged
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
click "$window" "$DOOR_X" "$DOOR_Y"
wait_dialog "the error report"
kill -TERM "$PROGRAM_PID"
wait_program_exit 10
[[ $PROGRAM_STATUS == 1 ]] || e2e_fail "SIGTERM gave exit status $PROGRAM_STATUS, not 1"
expect_stderr_names_both
[[ $(snapshot) == "$before" ]] || e2e_fail "the files changed: $(snapshot)"
echo "PASS"
