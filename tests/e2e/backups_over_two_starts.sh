#!/usr/bin/env bash
# A data file the program cannot load is kept at the close, and two starts in a row keep the
# original: the files the first run writes can be read and written by their owner, so the
# second run loads them and keeps nothing more, and no backup is ever replaced. Run by uid
# 65534 on its own files, for whom their permission bits hold. The bytes of every file in the
# folder are checked after each run.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
run_unprivileged

readonly NOTES='twenty-nine bytes\r\nof notes..'
readonly LIST='C:\\OLD.BMP\r\n'

# file_as_user FILE MODE TEXT: a file owned by uid 65534 with the mode, holding TEXT.
file_as_user() {
    printf '%b' "$3" >"$1"
    chown "$NOBODY:$NOBODY" "$1"
    chmod "$2" "$1"
}

clear_folder() { (cd "$APP_DIR" && find . -mindepth 1 -maxdepth 1 ! -name vantry-calendar -delete); }

# run_once FILE: one start and a close by the close button; FILE names the file whose load
# is expected to fail with an error report at start-up, or is empty for none.
run_once() {
    start_program
    if [[ -n $1 ]]; then
        answer_error_report 20 || e2e_fail "no error report at start-up for the $1"
    fi
    wait_main_window 20 || e2e_fail "the main window did not appear"
    local window=$FOUND
    [[ -z $(error_reports) ]] || e2e_fail "an unexpected error report at start-up"
    close_by_door "$window"
    [[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
}

e2e_log "a picture list the user cannot read (mode 0200): start-up stops before the notes"
file_as_user "$(notes_file)" 644 "$NOTES"
file_as_user "$(pictures_file)" 200 "$LIST"
for run in 1 2; do
    e2e_log "start $run"
    if ((run == 1)); then run_once list; else run_once ''; fi
    expect_listing 'VCal01.DAT nobody 644 0\nVCal01.DAT.bak nobody 644 29\nVCal02.DAT nobody 600 0\nVCal02.DAT.bak nobody 600 12'
    expect_bytes "$(notes_file)" ''
    expect_bytes "$(notes_file).bak" "$NOTES"
    expect_bytes "$(pictures_file)" ''
    expect_bytes "$(pictures_file).bak" "$LIST"
done

e2e_log "a notes file the user can write but not read (mode 0200)"
clear_folder
file_as_user "$(notes_file)" 200 "$NOTES"
file_as_user "$(pictures_file)" 644 ''
for run in 1 2; do
    e2e_log "start $run"
    if ((run == 1)); then run_once notes; else run_once ''; fi
    expect_listing 'VCal01.DAT nobody 600 0\nVCal01.DAT.bak nobody 600 29\nVCal02.DAT nobody 644 0'
    expect_bytes "$(notes_file)" ''
    expect_bytes "$(notes_file).bak" "$NOTES"
    expect_bytes "$(pictures_file)" ''
done

e2e_log "notes refused as too long beside a backup the user kept from earlier"
clear_folder
long=$(head -c 32759 /dev/zero | tr '\0' x)
file_as_user "$(notes_file)" 600 "$long"
file_as_user "$(notes_file).bak" 600 'kept by the user'
file_as_user "$(pictures_file)" 644 ''
for run in 1 2; do
    e2e_log "start $run"
    if ((run == 1)); then run_once notes; else run_once ''; fi
    expect_listing 'VCal01.DAT nobody 600 0\nVCal01.DAT.1.bak nobody 600 32759\nVCal01.DAT.bak nobody 600 16\nVCal02.DAT nobody 644 0'
    expect_bytes "$(notes_file)" ''
    expect_bytes "$(notes_file).bak" 'kept by the user'
    expect_bytes "$APP_DIR/VCal01.DAT.1.bak" "$long"
done
echo "PASS"
