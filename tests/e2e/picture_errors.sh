#!/usr/bin/env bash
# A picture list naming one good bitmap and one missing file: drawing the missing one shows
# the "Error" box, after which the program goes on; the good one shows in the pane; the
# missing entry stays in the list file.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

convert -size 20x20 xc:'#ff0000' BMP3:"$APP_DIR/red.bmp"
printf '%s\r\n%s\r\n' "$APP_DIR/red.bmp" "$APP_DIR/missing.bmp" >"$(pictures_file)"
cp "$(pictures_file)" "$E2E_TMP/list.before"

errors_seen=0
# answer_error: answers an Error box if one shows within the time given.
answer_error() {
    wait_window '^Error$' "$1" || return 1
    local box=$FOUND
    keys "$box" Return
    wait_gone "$box" || e2e_fail "Enter did not close the error box"
    errors_seen=$((errors_seen + 1))
    e2e_log "answered an error box"
}

start_program
# The start-up pick comes before the main window and may itself be the missing file.
window=
until [[ -n $window ]]; do
    window=$(first_line_of main_windows) ||
        { answer_error 0 || expect_program_running; sleep 0.1; }
    [[ $SECONDS -lt 30 ]] || e2e_fail "the main window did not appear"
done
red_seen=0
# The bitmap is drawn at its own size in the image's top left corner (window 1,58).
pane_is_red() { [[ $(pixel "$window" 10 67) == ff0000 ]]; }
pane_not_red() { ! pane_is_red; }
for ((press = 1; press <= 30 && (errors_seen == 0 || red_seen == 0); press++)); do
    click "$window" "$OTHER_PICTURE_X" "$OTHER_PICTURE_Y"
    if answer_error 1; then
        wait_until 3 pane_not_red || e2e_fail "the pane still shows a picture after the error"
    elif pane_is_red; then
        red_seen=1
    fi
    expect_program_running
done
((errors_seen > 0)) || e2e_fail "no error box in 30 draws"
((red_seen > 0)) || e2e_fail "the good bitmap never showed in the pane"

close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
cmp -s "$(pictures_file)" "$E2E_TMP/list.before" ||
    e2e_fail "the list file changed: [$(shown_bytes "$(pictures_file)")]"
echo "PASS"
