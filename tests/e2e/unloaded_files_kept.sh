#!/usr/bin/env bash
# A picture list that cannot be read stops start-up at the list, so the notes are never
# loaded. The close keeps both files as .bak before it replaces them: the notes by a copy, the
# list, which cannot be read, by moving it aside. Run as an unprivileged user on files owned
# by root. A temporary file left by an earlier killed save is gone once the program started.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
run_unprivileged

file_as_root "$(notes_file)" 666 'my precious notes'
file_as_root "$(pictures_file)" 622 'C:\\OLD.BMP\r\n'
file_as_root "$APP_DIR/.VCal01.DAT.Ab12Cd.tmp" 666 'half a save'
expect_listing '.VCal01.DAT.Ab12Cd.tmp root 666 11\nVCal01.DAT root 666 17\nVCal02.DAT root 622 12'

start_program
answer_error_report 20 || e2e_fail "no error report for the list file at start-up"
wait_main_window 20 || e2e_fail "the main window did not appear after the error report"
window=$FOUND
[[ -z $(error_reports) ]] || e2e_fail "a second error report at start-up"
[[ ! -e $APP_DIR/.VCal01.DAT.Ab12Cd.tmp ]] || e2e_fail "the stale temporary file is still there"
! region_has_dark "$window" 332 60 60 20 || e2e_fail "the notes memo is not empty"

close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_listing 'VCal01.DAT nobody 666 0\nVCal01.DAT.bak nobody 666 17\nVCal02.DAT nobody 622 0\nVCal02.DAT.bak root 622 12'
expect_bytes "$(notes_file)" ''
expect_bytes "$(notes_file).bak" 'my precious notes'
expect_bytes "$(pictures_file)" ''
expect_bytes "$(pictures_file).bak" 'C:\\OLD.BMP\r\n'

# The next run loads what the last one stored and keeps the backups as they are.
start_program
wait_main_window 20 || e2e_fail "the main window did not appear on the second start"
[[ -z $(error_reports) ]] || e2e_fail "an error report on the second start"
close_by_door "$FOUND"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS on the second run"
expect_listing 'VCal01.DAT nobody 666 0\nVCal01.DAT.bak nobody 666 17\nVCal02.DAT nobody 622 0\nVCal02.DAT.bak root 622 12'
echo "PASS"
