#!/usr/bin/env bash
# When the display goes away under it (the X server ends or its connection breaks), Qt ends
# the process; the program first keeps the notes typed so far, as a close would.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

start_program
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
click "$window" "$NOTES_X" "$NOTES_Y"
type_text "$window" hello
# The server must end after the memo holds the text, which it shows near its top left.
wait_until 10 region_has_dark "$window" 332 60 60 20 || e2e_fail "the typed text did not show"
# Ended by a signal it handles, the server leaves no lock file behind; its clients see the
# connection break as after a crash.
kill -TERM "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=
wait_program_exit 15
# Qt's own status for a lost display; everything was saved, so nothing is named on stderr.
[[ $PROGRAM_STATUS == 1 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(notes_file)" 'hello'
expect_bytes "$(pictures_file)" ''
! grep -q "could not be saved" "$E2E_TMP/program.log" || e2e_fail "a save failed"
echo "PASS"
