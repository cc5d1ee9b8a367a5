#!/usr/bin/env bash
# An import started while a copy runs on the same files is handed to that copy: the start
# ends at once with status 0, the running copy shows the preview of the named files (by a
# path relative to the starting folder), nothing is written until its OK, and OK writes the
# dates through the running copy. Cancel there writes nothing.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

printf '[SETTINGS]\r\nShowPictures=0\r\n' >"$(settings_file)"
mkdir "$E2E_TMP/in"
printf '%s\r\n' 'BEGIN:VCALENDAR' 'VERSION:2.0' 'PRODID:-//Hand written//Fixture//EN' \
    'BEGIN:VEVENT' 'UID:birthday-1' 'DTSTAMP:20240101T000000Z' 'DTSTART;VALUE=DATE:19850415' \
    'RRULE:FREQ=YEARLY' "SUMMARY:Anna's birthday" 'END:VEVENT' 'END:VCALENDAR' \
    >"$E2E_TMP/in/birthday.ics"
settings_before=$(cat "$(settings_file)")

start_program '2024-03-05 10:00:00'
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND

# hand_over: starts an import beside the running copy and waits for it to end with status 0.
hand_over() {
    (cd "$E2E_TMP/in" && exec "$APP_DIR/vantry-calendar" --import birthday.ics) \
        >"$E2E_TMP/second.log" 2>&1 &
    local second=$!
    wait_until 10 process_ended "$second" || e2e_fail "the importing start still runs"
    local status=0
    wait "$second" || status=$?
    [[ $status == 0 ]] ||
        e2e_fail "the importing start ended with status $status: $(cat "$E2E_TMP/second.log")"
    [[ $(main_windows | wc -l) == 1 ]] || e2e_fail "more than one main window: $(main_windows)"
    wait_window '^Import dates$' 10 || e2e_fail "the running copy showed no import preview"
    PREVIEW=$FOUND
}

e2e_log "handed over, then Cancel"
hand_over
[[ $(cat "$(settings_file)") == "$settings_before" ]] || e2e_fail "the import wrote before its OK"
keys "$PREVIEW" Escape
wait_gone "$PREVIEW" || e2e_fail "Esc did not close the preview"
[[ $(cat "$(settings_file)") == "$settings_before" ]] || e2e_fail "Cancel wrote the import"

e2e_log "handed over, then OK"
hand_over
keys "$PREVIEW" Return
wait_gone "$PREVIEW" || e2e_fail "Enter did not close the preview"
wait_bytes "$(settings_file)" "[SETTINGS]\r\nShowPictures=0\r\n\r\n[DATES]\r\n0415=Anna's birthday\r\n"
expect_program_running
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
echo "PASS"
