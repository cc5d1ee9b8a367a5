#!/usr/bin/env bash
# In a Polish locale the notes file is Windows-1250: Polish text typed into the notes is
# stored in it and shows again after a restart. A Japanese character, which the code page
# cannot hold, is refused with a tooltip, and the file holds exactly what the pane shows. The
# same holds for a day's message in the settings file.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

# The program reads the locale variables itself, so its locale need not be installed;
# xdotool needs a UTF-8 locale of the machine to type the text.
unset LC_ALL LC_CTYPE LANG
start_polish() { LANG=pl_PL.UTF-8 start_program "$@"; }
# Under faketime the program must not rewrite the system's font caches.
export NO_FAKE_STAT=1
# xdotool types a letter missing from the keyboard map by remapping a spare key for it, and
# on a busy machine the program can read such a key after its mapping changed again. So the
# letters get keys of their own, on key codes the server leaves empty, before the program
# starts; and each letter is typed on its own.
command -v xmodmap >/dev/null || e2e_fail "xmodmap is missing (see scripts/packages.txt)"
xmodmap -e 'keycode 93 = Lstroke' -e 'keycode 97 = oacute' -e 'keycode 103 = zacute' \
    -e 'keycode 120 = zabovedot' -e 'keycode 132 = lstroke' -e 'keycode 149 = cacute' \
    -e 'keycode 154 = 0x10065e5' || e2e_fail "could not give the letters keys of their own"
type_unicode() {
    local -x LC_ALL=C.UTF-8 # for xdotool, and for the shell to count characters
    local window=$1 text=$2 i
    focus "$window"
    for ((i = 0; i < ${#text}; i++)); do
        xdotool type --delay 60 "${text:i:1}"
        sleep 0.15
    done
}
readonly POLISH='Łódź, żółć'
readonly POLISH_1250='\xa3\xf3d\x9f, \xbf\xf3\xb3\xe6'

# The first line of the notes, cropped from the screen as a picture file.
notes_line() {
    local window=$1 file=$2 origin
    origin=$(xdotool getwindowgeometry --shell "$window")
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$origin"
    import -window root -crop "120x16+$((X + 331))+$((Y + 59))" "$file" 2>/dev/null
}
region_is_blank() { ! region_has_dark "$@"; }
# take_keys WINDOW X Y WIDTH HEIGHT: waits until an empty edit in that region of the window
# takes the keys (a probe letter shows and is erased again), so no letter of a test is lost
# to a focus that has not yet arrived.
take_keys() {
    local window=$1
    shift
    keys "$window" x
    wait_until 10 region_has_dark "$window" "$@" || e2e_fail "the edit does not take the keys"
    keys "$window" BackSpace
    wait_until 10 region_is_blank "$window" "$@" || e2e_fail "the probe letter stayed"
}
same_picture() { [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]; }

# The visible tooltips of the program.
tooltips() {
    local id
    for id in $(xdotool search --onlyvisible --class 'vantry' 2>/dev/null); do
        xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP &&
            echo "$id"
    done
    return 0
}

start_polish
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
click "$window" "$NOTES_X" "$NOTES_Y"
take_keys "$window" 332 60 60 20
type_unicode "$window" "$POLISH"
wait_until 10 region_has_dark "$window" 332 60 60 20 || e2e_fail "the typed text did not show"
# Tab takes the focus, and the caret, out of the notes before the picture is taken.
keys "$window" Tab
notes_line "$window" "$E2E_TMP/typed.png"
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(notes_file)" "$POLISH_1250"

start_polish '2024-03-05 10:00:00'
wait_main_window 20 || e2e_fail "the main window did not appear the second time"
window=$FOUND
wait_until 10 region_has_dark "$window" 332 60 60 20 || e2e_fail "the notes did not load"
notes_line "$window" "$E2E_TMP/loaded.png"
same_picture "$E2E_TMP/typed.png" "$E2E_TMP/loaded.png" ||
    e2e_fail "the notes show other text after the restart"

# A click behind the text puts the caret at its end.
click "$window" 440 66
[[ -z $(tooltips) ]] || e2e_fail "a tooltip shows before anything was refused"
# The focus may come after the first try; a refused letter changes nothing, so it is tried
# again until the tooltip shows.
for ((try = 1; try <= 3; try++)); do
    type_unicode "$window" '日'
    wait_for 3 tooltips && break
done
[[ -n $FOUND ]] || e2e_fail "no tooltip named the refused character"
e2e_log "the tooltip came up (window $FOUND)"
keys "$window" Tab
notes_line "$window" "$E2E_TMP/refused.png"
same_picture "$E2E_TMP/typed.png" "$E2E_TMP/refused.png" ||
    e2e_fail "the notes show other text after the refused character"

click "$window" "$ADD_MESSAGE_X" "$ADD_MESSAGE_Y"
wait_window '^Calendar$' 10 || e2e_fail "Add/Edit Message opened no message dialog"
dialog=$FOUND
# The edit box lies at 16,40 in the dialog.
wait_until 10 region_is_blank "$dialog" 20 44 100 14 || e2e_fail "the message box is not empty"
take_keys "$dialog" 20 44 100 14
type_unicode "$dialog" "$POLISH"
wait_until 10 region_has_dark "$dialog" 20 44 100 14 || e2e_fail "the message text did not show"
[[ -z $(tooltips) ]] || e2e_fail "a tooltip shows while typing Polish into the message"
type_unicode "$dialog" '日'
wait_for 5 tooltips || e2e_fail "no tooltip named the character refused in the message"
keys "$dialog" Return
wait_gone "$dialog" || e2e_fail "Enter did not close the message dialog"
# The message is written once the dialog has closed.
settings_written() { [[ -f $(settings_file) ]]; }
wait_until 10 settings_written || e2e_fail "no settings file after OK"
expect_bytes "$(settings_file)" "[DATES]\r\n0305=$POLISH_1250\r\n"

close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(notes_file)" "$POLISH_1250"
echo "PASS"
