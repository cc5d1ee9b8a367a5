#!/usr/bin/env bash
# A notes file that can be written but not read: start-up reports it, and the close moves it
# aside as VCal01.DAT.bak (keeping it needs no read) and stores the new notes with its mode.
# One that the user can neither read nor write is handled the same way, as the folder takes a
# new file; only where no new file can take its place (another user's file in a sticky
# folder) is the close refused, and nothing changes. Run as an unprivileged user on files
# owned by root.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
run_unprivileged

file_as_root "$(notes_file)" 622 'my precious notes'
file_as_root "$(pictures_file)" 666 ''
expect_listing 'VCal01.DAT root 622 17\nVCal02.DAT root 666 0'

start_program
answer_error_report 20 || e2e_fail "no error report for the notes file at start-up"
wait_main_window 20 || e2e_fail "the main window did not appear after the error report"
window=$FOUND
click "$window" "$NOTES_X" "$NOTES_Y"
type_text "$window" 'new notes'
wait_until 10 region_has_dark "$window" 332 60 60 20 || e2e_fail "the typed text did not show"
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_listing 'VCal01.DAT nobody 622 9\nVCal01.DAT.bak root 622 17\nVCal02.DAT nobody 666 0'
expect_bytes "$(notes_file)" 'new notes'
expect_bytes "$(notes_file).bak" 'my precious notes'
expect_bytes "$(pictures_file)" ''

# Neither readable nor writable by the user, in a folder the user may write: kept and
# replaced all the same, by a file of the user's own.
rm -f "$(notes_file)" "$(notes_file).bak"
file_as_root "$(notes_file)" 600 'my precious notes'
start_program
answer_error_report 20 || e2e_fail "no error report for the unreadable notes file"
wait_main_window 20 || e2e_fail "the main window did not appear"
close_by_door "$FOUND"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_listing 'VCal01.DAT nobody 600 0\nVCal01.DAT.bak root 600 17\nVCal02.DAT nobody 666 0'
expect_bytes "$(notes_file).bak" 'my precious notes'

# In a sticky folder another user's file cannot be renamed over: the close is refused with the
# error report, the window stays and every file is as it was.
rm -f "$(notes_file)" "$(notes_file).bak"
chmod 1777 "$APP_DIR"
file_as_root "$(notes_file)" 666 'my precious notes'
start_program
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
click "$window" "$DOOR_X" "$DOOR_Y"
answer_error_report 15 || e2e_fail "no error report for the refused save"
expect_program_running
[[ -n $(main_windows) ]] || e2e_fail "the main window closed although the save failed"
expect_listing 'VCal01.DAT root 666 17\nVCal02.DAT nobody 666 0'
expect_bytes "$(notes_file)" 'my precious notes'
kill -KILL "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
PROGRAM_PID=
echo "PASS"
