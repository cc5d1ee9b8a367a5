#!/usr/bin/env bash
# The dialogs are made the first time one is needed; a key that opens one, pressed as
# the very first input once the window is mapped, still opens it and it works: Ctrl+M
# stores a typed message, Ctrl+O opens the options and F1 the About box, each closing on
# its own key or button.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

# first_key KEY: starts the program and presses KEY as soon as its main window is mapped.
first_key() {
    start_program '2024-03-05 10:00:00'
    wait_main_window 20 || e2e_fail "the main window did not appear"
    window=$FOUND
    xdotool windowfocus "$window" 2>/dev/null || true
    xdotool key "$1"
}

first_key ctrl+m
wait_window '^Calendar$' 10 || e2e_fail "Ctrl+M as the first key opened no message dialog"
dialog=$FOUND
type_text "$dialog" 'First words'
keys "$dialog" Return
wait_gone "$dialog" || e2e_fail "Enter did not close the message dialog"
wait_bytes "$(settings_file)" "[DATES]\r\n0305=First words\r\n"
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
rm -f "$(settings_file)"

first_key ctrl+o
wait_window '^Options$' 10 || e2e_fail "Ctrl+O as the first key opened no options dialog"
dialog=$FOUND
keys "$dialog" Escape
wait_gone "$dialog" || e2e_fail "Escape did not close the options dialog"
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"

first_key F1
wait_window '^About$' 10 || e2e_fail "F1 as the first key opened no About box"
dialog=$FOUND
# Its OK button (48, 128, 73 x 25) closes it; Enter and Escape do nothing there.
click "$dialog" 84 140
wait_gone "$dialog" || e2e_fail "OK did not close the About box"
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
[[ ! -e $(settings_file) ]] || e2e_fail "the options or the About box wrote the settings file"
echo "PASS"
