#!/usr/bin/env bash
# A day message that could not be written is not lost: after "Unable to write to ...", the
# next showing of the dialog for that day opens with the unsaved text and a red hint, and
# OK stores it once the file can be written (Cancel would drop it). Run by uid 65534 in a folder only root can
# write, since nothing stops root's writes.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

chmod 755 "$E2E_TMP" "$APP_DIR"
printf '[DATES]\r\n0306=Old text\r\n' >"$(settings_file)"
chmod 644 "$(settings_file)"
mkdir -m 700 "$E2E_TMP/nobody"
chown 65534:65534 "$E2E_TMP/nobody"
(
    cd "$E2E_TMP/nobody"
    export HOME=$E2E_TMP/nobody XDG_RUNTIME_DIR=$E2E_TMP/nobody XDG_CACHE_HOME=$E2E_TMP/nobody
    # The clock is faked in the program alone, which runs as the unprivileged user.
    exec setpriv --reuid=65534 --regid=65534 --clear-groups env LD_PRELOAD="$FAKETIME_LIBRARY" \
        FAKETIME="@2024-03-05 10:00:00" FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1 \
        "$APP_DIR/vantry-calendar"
) >>"$E2E_TMP/program.log" 2>&1 &
PROGRAM_PID=$!
e2e_log "started the program as uid 65534 (pid $PROGRAM_PID)"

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
# The hint's place in the message dialog: right of "Enter new message:".
hint_shown() { (($(reddish_pixels "$1" 136 14 249 19) > 5)); }

open_dialog() {
    click "$window" "$ADD_MESSAGE_X" "$ADD_MESSAGE_Y"
    wait_window '^Calendar$' 10 || e2e_fail "Add/Edit Message opened no message dialog"
    dialog=$FOUND
    sleep 0.3
}

wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
# 6 March, a day with a message.
read -r x y <<<"$(calendar_cell 2 2)"
click "$window" "$x" "$y"

open_dialog
! hint_shown "$dialog" || e2e_fail "the hint shows before anything failed"
keys "$dialog" ctrl+a
type_text "$dialog" "New text"
keys "$dialog" Return
wait_gone "$dialog" || e2e_fail "OK did not close the message dialog"
wait_window '^Vantry Calendar$' 10 || e2e_fail "no error report"
report=
for id in $(visible_windows '^Vantry Calendar$'); do
    [[ $(window_type "$id") == DIALOG ]] && report=$id
done
[[ -n $report ]] || e2e_fail "the write error was not reported"
keys "$report" Return
wait_gone "$report" || e2e_fail "the error report stayed open"
expect_bytes "$(settings_file)" '[DATES]\r\n0306=Old text\r\n'

# Once the folder and the file belong to the user, OK with the offered text as it stands
# stores it.
chown 65534:65534 "$APP_DIR" "$(settings_file)"
open_dialog
hint_shown "$dialog" || e2e_fail "the second showing has no hint that the text is unsaved"
keys "$dialog" Return
wait_gone "$dialog" || e2e_fail "OK did not close the message dialog"
sleep 0.3
expect_bytes "$(settings_file)" '[DATES]\r\n0306=New text\r\n'
open_dialog
! hint_shown "$dialog" || e2e_fail "the hint stays after the text was stored"
keys "$dialog" Escape
wait_gone "$dialog" || e2e_fail "Esc did not close the message dialog"
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(settings_file)" '[DATES]\r\n0306=New text\r\n'
echo "PASS"
