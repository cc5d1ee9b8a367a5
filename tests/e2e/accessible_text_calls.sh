#!/usr/bin/env bash
# Text set through the accessibility interface, as dictation tools and on-screen keyboards
# set it, holds to the files' code page as typed text does. Under the C locale the files are
# Windows-1252: Japanese set, inserted or pasted into the notes or into the message dialog
# is refused with a tooltip and never stored, the notes and the message keep their text, and
# text the code page holds goes in by each of the calls.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/atspi.sh"
atspi_session "$@"
e2e_setup "$@"
export NO_FAKE_STAT=1
unset LANG LC_CTYPE
export LC_ALL=C

CLIPBOARD_OWNER=$(dirname "$ATSPI_READER")/clipboard_owner.py
/usr/bin/python3 -c 'import gi; gi.require_version("Gtk", "3.0")' 2>/dev/null ||
    e2e_fail "the GTK bindings are missing (packages python3-gi, gir1.2-gtk-3.0)"

# edit_text WINDOW NAME CALL [ARG...]: a text call of the reader on the program; prints the
# text after it.
edit_text() {
    LC_ALL=C.UTF-8 PYTHONIOENCODING=utf-8 timeout 30 /usr/bin/python3 "$ATSPI_READER" edit \
        "$ATSPI_APP" "$@"
}
# text_is WINDOW NAME TEXT: the text object holds exactly TEXT.
text_is() { [[ $(edit_text "$1" "$2" read 2>/dev/null) == "$3" ]]; }
expect_text() {
    wait_until 10 text_is "$1" "$2" "$3" ||
        e2e_fail "$4: the text reads [$(edit_text "$1" "$2" read 2>&1)], expected [$3]"
    # A refused change is taken back at once, so the text stays as it is.
    sleep 0.3
    text_is "$1" "$2" "$3" || e2e_fail "$4: the text changed to [$(edit_text "$1" "$2" read 2>&1)]"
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
no_tooltip() { [[ -z $(tooltips) ]]; }

# hold_clipboard TEXT: another application holds TEXT on the clipboard until the next call.
CLIPBOARD_PID=
hold_clipboard() {
    release_clipboard
    LC_ALL=C.UTF-8 /usr/bin/python3 "$CLIPBOARD_OWNER" "$1" >"$E2E_TMP/clipboard" 2>&1 &
    CLIPBOARD_PID=$!
    wait_until 10 grep -q '^holding' "$E2E_TMP/clipboard" || e2e_fail "the clipboard was not taken"
}
release_clipboard() {
    if [[ -n $CLIPBOARD_PID ]]; then
        kill -TERM "$CLIPBOARD_PID" 2>/dev/null || true
        wait "$CLIPBOARD_PID" 2>/dev/null || true
        CLIPBOARD_PID=
    fi
}
trap 'release_clipboard; e2e_cleanup' EXIT

readonly JAPANESE='会議 東京'
printf 'kept' >"$(notes_file)"
start_program '2024-03-05 10:00:00'
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
readonly MAIN='Vantry Calendar'
wait_until 20 text_is "$MAIN" Notes kept || e2e_fail "the notes did not appear on the bus"

no_tooltip || e2e_fail "a tooltip shows before anything was refused"
edit_text "$MAIN" Notes set "$JAPANESE" >/dev/null
expect_text "$MAIN" Notes kept "Japanese set into the notes"
wait_for 5 tooltips || e2e_fail "no tooltip named the character refused in the notes"
edit_text "$MAIN" Notes set 'Café' >/dev/null
expect_text "$MAIN" Notes 'Café' "Western text set into the notes"
edit_text "$MAIN" Notes set 'kept' >/dev/null
expect_text "$MAIN" Notes kept "the notes set back"
edit_text "$MAIN" Notes insert 2 'ł' >/dev/null
expect_text "$MAIN" Notes kept "l stroke inserted into the notes"
edit_text "$MAIN" Notes insert 4 ' é' >/dev/null
expect_text "$MAIN" Notes 'kept é' "Western text inserted into the notes"
edit_text "$MAIN" Notes delete 0 1 >/dev/null
expect_text "$MAIN" Notes 'ept é' "text deleted from the notes"
hold_clipboard '東京'
edit_text "$MAIN" Notes paste 0 >/dev/null
expect_text "$MAIN" Notes 'ept é' "Japanese pasted into the notes"
hold_clipboard 'Zoë '
edit_text "$MAIN" Notes paste 0 >/dev/null
expect_text "$MAIN" Notes 'Zoë ept é' "Western text pasted into the notes"
release_clipboard

click "$window" "$ADD_MESSAGE_X" "$ADD_MESSAGE_Y"
wait_window '^Calendar$' 10 || e2e_fail "Add/Edit Message opened no message dialog"
dialog=$FOUND
keys "$dialog" x
expect_text Calendar '' x "the letter typed into the message"
wait_until 10 no_tooltip || e2e_fail "the notes' tooltip did not go"
edit_text Calendar '' set "$JAPANESE" >/dev/null
expect_text Calendar '' x "Japanese set into the message"
wait_for 5 tooltips || e2e_fail "no tooltip named the character refused in the message"
edit_text Calendar '' set 'é' >/dev/null
expect_text Calendar '' 'é' "Western text set into the message"
edit_text Calendar '' set 'x' >/dev/null
expect_text Calendar '' x "the message set back"
edit_text Calendar '' insert 1 'ł' >/dev/null
expect_text Calendar '' x "l stroke inserted into the message"
edit_text Calendar '' insert 1 'é' >/dev/null
expect_text Calendar '' 'xé' "Western text inserted into the message"
keys "$dialog" Return
wait_gone "$dialog" || e2e_fail "Enter did not close the message dialog"
wait_bytes "$(settings_file)" '[DATES]\r\n0305=x\xe9\r\n'

close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(notes_file)" 'Zo\xeb ept \xe9'
echo "PASS"
