#!/usr/bin/env bash
# A picture list file of another user (root, mode 0600) in the user's own folder: start-up
# cannot read it, and the close keeps it aside and writes a new list of the user's own, since
# the folder takes a new file whoever owned the old one. The notes, never loaded, are kept
# once. The next start loads both and keeps nothing more. Run as uid 65534; the bytes of
# every file in the folder are checked after each run.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
run_unprivileged
# The user's own folder.
chown "$NOBODY:$NOBODY" "$APP_DIR"
chmod 700 "$APP_DIR"
chmod 755 "$APP_DIR/vantry-calendar"

printf 'my notes' >"$(notes_file)"
chown "$NOBODY:$NOBODY" "$(notes_file)"
chmod 644 "$(notes_file)"
file_as_root "$(pictures_file)" 600 'C:\\OLD.BMP\r\n'
expect_listing 'VCal01.DAT nobody 644 8\nVCal02.DAT root 600 12'

for run in 1 2; do
    e2e_log "start $run"
    start_program
    if ((run == 1)); then
        answer_error_report 20 || e2e_fail "no error report for the list file at start-up"
    fi
    wait_main_window 20 || e2e_fail "the main window did not appear"
    window=$FOUND
    [[ -z $(error_reports) ]] || e2e_fail "an unexpected error report at start-up"
    close_by_door "$window"
    [[ $PROGRAM_STATUS == 0 ]] || e2e_fail "the close did not end the program: status $PROGRAM_STATUS"
    expect_listing 'VCal01.DAT nobody 644 0\nVCal01.DAT.bak nobody 644 8\nVCal02.DAT nobody 600 0\nVCal02.DAT.bak root 600 12'
    expect_bytes "$(notes_file)" ''
    expect_bytes "$(notes_file).bak" 'my notes'
    expect_bytes "$(pictures_file)" ''
    expect_bytes "$(pictures_file).bak" 'C:\\OLD.BMP\r\n'
done
echo "PASS"
