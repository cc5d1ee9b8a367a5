#!/usr/bin/env bash
# Told to end by SIGTERM, the program keeps the notes typed so far, as a close would.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

start_program
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
! region_has_dark "$window" 332 60 60 20 || e2e_fail "the notes memo is not empty at start"
click "$window" "$NOTES_X" "$NOTES_Y"
type_text "$window" hello
# The signal must come after the memo holds the text, which it shows near its top left.
wait_until 10 region_has_dark "$window" 332 60 60 20 || e2e_fail "the typed text did not show"
kill -TERM "$PROGRAM_PID"
wait_program_exit 15
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(notes_file)" 'hello'
expect_bytes "$(pictures_file)" ''
echo "PASS"
