#!/usr/bin/env bash
# The window icon and the button pictures are compiled in and read without Qt's image
# reader, so a start-up, a bitmap in the picture pane and the dialogs that follow the window
# load no image format plugin (the dynamic loader's log shows every library it opens).
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

convert -size 40x30 xc:'#008000' BMP3:"$APP_DIR/green.bmp"
printf '%s\r\n' "$APP_DIR/green.bmp" >"$(pictures_file)"
export LD_DEBUG=files LD_DEBUG_OUTPUT=$E2E_TMP/loader
start_program
unset LD_DEBUG LD_DEBUG_OUTPUT
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
# The dialogs are made when one is first opened, as here with the message dialog.
keys "$window" ctrl+m
wait_window '^Calendar$' 10 || e2e_fail "Ctrl+M opened no message dialog"
keys "$FOUND" Escape
wait_gone "$FOUND" || e2e_fail "Escape did not close the message dialog"
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"

logs=("$E2E_TMP"/loader.*)
[[ -s ${logs[0]} ]] || e2e_fail "the dynamic loader wrote no log"
grep -q 'plugins/platforms/' "${logs[@]}" || e2e_fail "the log shows no platform plugin"
if grep -h 'imageformats/' "${logs[@]}" | grep -q 'file='; then
    e2e_fail "image format plugins were loaded: $(grep -ho 'file=[^ ]*imageformats[^ ]*' "${logs[@]}" | sort -u | tr '\n' ' ')"
fi
echo "PASS"
