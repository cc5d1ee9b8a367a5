#!/usr/bin/env bash
# A message entered for a day through the message dialog is stored under that day's key,
# and the next start on that day shows it in the reminder box; Remove then empties the key,
# and the reminder no longer shows.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

message='Call the plumber about the sink'
# In March 2024 (the 1st is a Friday) the 14th lies in column 3 (Thursday) of week row 3.
start_program '2024-03-05 10:00:00'
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
read -r x y < <(calendar_cell 3 3)
click "$window" "$x" "$y" 2
wait_window '^Calendar$' 10 || e2e_fail "a double click on the 14th opened no message dialog"
dialog=$FOUND
type_text "$dialog" "$message"
keys "$dialog" Return
wait_gone "$dialog" || e2e_fail "Enter did not close the message dialog"
wait_bytes "$(settings_file)" "[DATES]\r\n0314=$message\r\n"
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(settings_file)" "[DATES]\r\n0314=$message\r\n"

start_program '2024-03-14 08:30:00'
wait_window '^Information$' 20 || e2e_fail "no reminder on the 14th"
box=$FOUND
keys "$box" Return
wait_main_window 15 || e2e_fail "the main window did not appear after the reminder"
window=$FOUND
click "$window" "$ADD_MESSAGE_X" "$ADD_MESSAGE_Y"
wait_window '^Calendar$' 10 || e2e_fail "Add/Edit Message opened no message dialog"
dialog=$FOUND
keys "$dialog" alt+r
wait_gone "$dialog" || e2e_fail "Alt+R (Remove) did not close the message dialog"
wait_bytes "$(settings_file)" "[DATES]\r\n0314=\r\n"
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"

start_program '2024-03-14 08:30:00'
wait_main_window 20 || e2e_fail "the main window did not appear on the third start"
window=$FOUND
[[ -z $(visible_windows '^Information$') ]] || e2e_fail "a reminder showed for the removed message"
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
echo "PASS"
