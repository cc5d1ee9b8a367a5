#!/usr/bin/env bash
# A day message whose write failed is kept and offered again, and:
# - Cancel on the offered text drops it: once the settings file can be written again, the
#   close stores nothing of it;
# - a close that still cannot store it saves the notes and the list and asks at once whether
#   to end anyway (No, the default, keeps the window; Yes ends, naming the message on stderr).
# The settings file is made read-only, which stops the program's writes for any user. Run as
# uid 65534.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
run_unprivileged

readonly SETTINGS='[SETTINGS]\r\nScrollSpeed=200\r\n'

# reddish_pixels WINDOW X Y WIDTH HEIGHT: how many pixels of the region are clearly red.
reddish_pixels() {
    local window=$1 x=$2 y=$3 width=$4 height=$5 origin
    origin=$(xdotool getwindowgeometry --shell "$window")
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$origin"
    import -window root -crop "${width}x${height}+$((X + x))+$((Y + y))" -depth 8 txt:- 2>/dev/null |
        sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
        awk '$1 > 110 && $2 < 90 && $3 < 90 { n++ } END { print n + 0 }'
}
# The "Not saved yet" hint right of "Enter new message:" in the message dialog.
hint_shown() { (($(reddish_pixels "$1" 136 14 249 19) > 5)); }

dialogs() {
    local id
    for id in $(visible_windows '^Vantry Calendar$'); do
        [[ $(window_type "$id") == DIALOG ]] && echo "$id"
    done
    return 0
}

open_dialog() {
    click "$window" "$ADD_MESSAGE_X" "$ADD_MESSAGE_Y"
    wait_window '^Calendar$' 10 || e2e_fail "Add/Edit Message opened no message dialog"
    dialog=$FOUND
    sleep 0.3
}

# A message typed while the settings file is read-only: OK, and the error report.
type_unsaved_message() {
    open_dialog
    type_text "$dialog" "$1"
    keys "$dialog" Return
    wait_gone "$dialog" || e2e_fail "OK did not close the message dialog"
    answer_error_report 10 || e2e_fail "the failed write was not reported"
}

start_fresh() {
    : >"$E2E_TMP/program.log"
    rm -f "$(settings_file)" "$(notes_file)" "$(pictures_file)"
    printf '%b' "$SETTINGS" >"$(settings_file)"
    chown "$NOBODY:$NOBODY" "$(settings_file)"
    chmod 444 "$(settings_file)"
    start_program
    wait_main_window 20 || e2e_fail "the main window did not appear"
    window=$FOUND
}

e2e_log "Cancel on the offered text drops it"
start_fresh
type_unsaved_message x
chmod 644 "$(settings_file)"
open_dialog
hint_shown "$dialog" || e2e_fail "the text that was not saved is not offered"
keys "$dialog" Escape
wait_gone "$dialog" || e2e_fail "Esc did not close the message dialog"
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(settings_file)" "$SETTINGS"

e2e_log "a close that cannot store the kept message asks at once"
start_fresh
type_unsaved_message y
click "$window" "$NOTES_X" "$NOTES_Y"
type_text "$window" typed
# The first close: the question, whose default No keeps the window; the notes and the list
# are saved before it asks.
click "$window" "$DOOR_X" "$DOOR_Y"
wait_for 10 dialogs || e2e_fail "the close asked nothing"
question=$FOUND
keys "$question" Return
wait_gone "$question" || e2e_fail "Return did not answer the question"
sleep 0.5
[[ -z $(dialogs) ]] || e2e_fail "another box followed the answer"
expect_program_running
[[ -n $(main_windows) ]] || e2e_fail "No closed the main window"
expect_bytes "$(notes_file)" 'typed'
expect_bytes "$(pictures_file)" ''
# The next close asks again at once; Yes ends.
click "$window" "$DOOR_X" "$DOOR_Y"
wait_for 10 dialogs || e2e_fail "the second close asked nothing"
keys "$FOUND" alt+y
wait_program_exit 10
[[ $PROGRAM_STATUS == 1 ]] || e2e_fail "ending without the message gave exit status $PROGRAM_STATUS, not 1"
# The calendar starts on today, the day of the typed message.
day=$(LC_ALL=C date +'%-d %B')
grep -qxF "Vantry Calendar: the message for $day could not be saved: Unable to write to $(settings_file)." \
    "$E2E_TMP/program.log" || e2e_fail "stderr does not name the message"
expect_bytes "$(settings_file)" "$SETTINGS"
expect_bytes "$(notes_file)" 'typed'
expect_bytes "$(pictures_file)" ''
echo "PASS"
