#!/usr/bin/env bash
# Picture list entries are the file system's own bytes of a path: a bitmap whose name is
# Polish or Japanese in UTF-8, or bytes that are no UTF-8 at all, loads in the picture pane
# without an error, and the list file keeps its bytes through the run.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

names=($'\xc5\x81\xc3\xb3d\xc5\xba.bmp' $'\xe6\x97\xa5\xe6\x9c\xac.bmp' $'\xff\xfe.bmp')
convert -size 20x20 xc:'#ff0000' BMP3:"$E2E_TMP/red.bmp"
for name in "${names[@]}"; do
    e2e_log "a list of one entry: $(printf '%q' "$name")"
    cp "$E2E_TMP/red.bmp" "$APP_DIR/$name"
    printf '%s\r\n' "$APP_DIR/$name" >"$(pictures_file)"
    cp "$(pictures_file)" "$E2E_TMP/list.before"

    # An error box at start-up would keep the main window from showing.
    start_program
    wait_main_window 20 || e2e_fail "the main window did not appear"
    window=$FOUND
    pane_is_red() { [[ $(pixel "$window" 10 67) == ff0000 ]]; }
    wait_until 5 pane_is_red || e2e_fail "the start-up picture did not show"
    click "$window" "$OTHER_PICTURE_X" "$OTHER_PICTURE_Y"
    sleep 0.3
    [[ -z $(visible_windows '^Error$') ]] || e2e_fail "an error box came up on a draw"
    pane_is_red || e2e_fail "the pane shows no picture after a draw"
    close_by_door "$window"
    [[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
    cmp -s "$(pictures_file)" "$E2E_TMP/list.before" ||
        e2e_fail "the list file changed: [$(shown_bytes "$(pictures_file)")]"
    rm "$APP_DIR/$name"
done
echo "PASS"
