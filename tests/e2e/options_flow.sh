#!/usr/bin/env bash
# Options confirmed with a new speed and the notes unticked are stored at once, and the
# next start opens with the notes hidden.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

# With the notes shown this point lies in the empty memo, which is white; with them hidden
# the calendar pane is 146 pixels wider and the point falls on the background of the
# Friday column between the 22nd and the 29th (March 2024).
probe_x=360 probe_y=200
when='2024-03-05 10:00:00'

start_program "$when"
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
[[ $(pixel "$window" $probe_x $probe_y) == ffffff ]] || e2e_fail "the notes memo is not where expected"
click "$window" "$OPTIONS_X" "$OPTIONS_Y"
wait_window '^Options$' 10 || e2e_fail "Options... opened no dialog"
dialog=$FOUND
# The speed field (136,16, 129 x 22): replace its text with 500.
click "$dialog" 190 27
keys "$dialog" End BackSpace BackSpace BackSpace BackSpace BackSpace
type_text "$dialog" 500
click "$dialog" 40 60 # chkShowNotes at 24,48, 161 x 25
click "$dialog" 338 21 # OKBtn at 300,8, 77 x 27
wait_gone "$dialog" || e2e_fail "OK did not close the options dialog"
wait_until 5 test "$(pixel "$window" $probe_x $probe_y)" != ffffff ||
    e2e_fail "the notes memo is still shown after OK"
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"

# The file did not exist before; the four keys went to section SETTINGS on OK.
settings=$(tr -d '\r' <"$(settings_file)" | grep -v '^$' | LC_ALL=C sort | paste -sd' ')
expected='ImagePosition=0 ScrollSpeed=500 ShowNotes=0 ShowPictures=1 [SETTINGS]'
[[ $settings == "$expected" ]] || e2e_fail "the settings file holds [$(shown_bytes "$(settings_file)")]"
[[ $(head -c 12 "$(settings_file)" | od -An -c | tr -d ' \n') == '[SETTINGS]\r\n' ]] ||
    e2e_fail "the settings file does not start with its section: [$(shown_bytes "$(settings_file)")]"
[[ $(grep -c $'\r$' "$(settings_file)") == $(wc -l <"$(settings_file)") ]] ||
    e2e_fail "a line of the settings file does not end with CR LF"

start_program "$when"
wait_main_window 20 || e2e_fail "the main window did not appear on the second start"
window=$FOUND
sleep 0.5
[[ $(pixel "$window" $probe_x $probe_y) != ffffff ]] || e2e_fail "the notes memo is shown on the second start"
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
echo "PASS"
