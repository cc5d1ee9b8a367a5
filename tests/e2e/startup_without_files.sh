#!/usr/bin/env bash
# Started beside no files at all, the program opens its main window without any box,
# closes by its door button, ends with status 0 and leaves both data files empty; it writes
# no settings file.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

start_program
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
[[ -z $(visible_windows '^(Information|Error)$') ]] || e2e_fail "a message box appeared at start-up"
read -r width height < <(xdotool getwindowgeometry --shell "$window" |
    sed -n 's/^WIDTH=//p; s/^HEIGHT=//p' | paste -sd' ')
[[ "$width x $height" == "474 x 295" ]] || e2e_fail "the main window is $width x $height, not 474 x 295"

close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(notes_file)" ''
expect_bytes "$(pictures_file)" ''
[[ ! -e $(settings_file) ]] || e2e_fail "VCalend.INI was created"
others=$(find "$APP_DIR" -mindepth 1 ! -name vantry-calendar ! -name VCal01.DAT ! -name VCal02.DAT)
[[ -z $others ]] || e2e_fail "other files were left beside the program: $others"
echo "PASS"
