#!/usr/bin/env bash
# The current day's message is shown in an "Information" box before the main window
# appears; once the box is answered, the main window opens.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

today='2024-03-05 10:00:00'
printf '[DATES]\r\n%s=Dentist at nine\r\n' "$(day_key "$today")" >"$(settings_file)"

start_program "$today"
wait_window '^Information$' 20 || e2e_fail "no Information box appeared"
box=$FOUND
[[ -z $(main_windows) ]] || e2e_fail "the main window is visible while the reminder is shown"
# The box stays alone on the screen for a while: the main window waits for it.
sleep 1
[[ -z $(main_windows) ]] || e2e_fail "the main window appeared before the reminder was answered"

keys "$box" Return
wait_gone "$box" || e2e_fail "Enter did not close the reminder"
wait_main_window 15 || e2e_fail "the main window did not appear after the reminder"
window=$FOUND
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(settings_file)" "[DATES]\r\n$(day_key "$today")=Dentist at nine\r\n"
echo "PASS"
