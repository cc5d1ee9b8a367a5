#!/usr/bin/env bash
# What keys type with Ctrl held goes through the same check as any other typed text. Under
# the C locale the files are Windows-1252: with a keyboard map whose Ctrl+Alt stands in for
# AltGr, Ctrl+Alt+ł and Ctrl+Alt+α are refused with a tooltip, as are the format characters
# U+200B and U+202E typed with Ctrl+Shift, while Ctrl+Alt+é goes in; and notes that hold the
# most a notes file may hold take no more by Ctrl+Alt, so the next start still loads them.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
export NO_FAKE_STAT=1
unset LANG LC_CTYPE
export LC_ALL=C

# The characters get keys of their own, on key codes the server leaves empty, before the
# program starts, so xdotool never remaps a key while the program reads it.
command -v xmodmap >/dev/null || e2e_fail "xmodmap is missing (see scripts/packages.txt)"
xmodmap -e 'keycode 93 = lstroke' -e 'keycode 97 = Greek_alpha' -e 'keycode 103 = eacute' \
    -e 'keycode 120 = U200B' -e 'keycode 132 = U202E' ||
    e2e_fail "could not give the characters keys of their own"

region_is_blank() { ! region_has_dark "$@"; }
# take_keys WINDOW X Y WIDTH HEIGHT: waits until the empty notes take the keys (a probe
# letter shows and is erased again).
take_keys() {
    local window=$1
    shift
    keys "$window" x
    wait_until 10 region_has_dark "$window" "$@" || e2e_fail "the notes do not take the keys"
    keys "$window" BackSpace
    wait_until 10 region_is_blank "$window" "$@" || e2e_fail "the probe letter stayed"
}
# The visible tooltips of the program.
tooltips() {
    local id
    for id in $(xdotool search --onlyvisible --class 'vantry' 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP &&
            echo "$id"
    done
    return 0
}

start_program '2024-03-05 10:00:00'
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
click "$window" "$NOTES_X" "$NOTES_Y"
take_keys "$window" 332 60 60 20
keys "$window" b a s e
[[ -z $(tooltips) ]] || e2e_fail "a tooltip shows before anything was refused"
for key in ctrl+alt+lstroke ctrl+alt+Greek_alpha ctrl+shift+U200B ctrl+shift+U202E; do
    keys "$window" "$key"
    wait_for 5 tooltips || e2e_fail "no tooltip named the character typed by $key"
done
keys "$window" ctrl+alt+eacute
sleep 0.3
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(notes_file)" 'base\xe9'

# Notes of the most bytes a notes file may hold, the last two a line break.
{
    head -c 32756 /dev/zero | tr '\0' 'a'
    printf '\r\n'
} >"$E2E_TMP/full"
cp "$E2E_TMP/full" "$(notes_file)"
start_program '2024-03-05 10:00:00'
wait_main_window 20 || e2e_fail "the main window did not appear the second time"
window=$FOUND
click "$window" "$NOTES_X" "$NOTES_Y"
keys "$window" ctrl+End
keys "$window" ctrl+alt+eacute ctrl+alt+eacute
sleep 0.3
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
cmp -s "$(notes_file)" "$E2E_TMP/full" ||
    e2e_fail "the full notes were saved as $(stat -c %s "$(notes_file)") bytes"

# They load again: no error report at start, and the text is there.
start_program '2024-03-05 10:00:00'
wait_main_window 20 || e2e_fail "the main window did not appear the third time"
window=$FOUND
wait_until 10 region_has_dark "$window" 332 60 60 20 || e2e_fail "the notes did not load"
[[ -z $(error_reports) ]] || e2e_fail "an error was reported at start"
close_by_door "$window"
cmp -s "$(notes_file)" "$E2E_TMP/full" || e2e_fail "the notes changed on the third run"
echo "PASS"
