#!/usr/bin/env bash
# The whole program by keyboard alone, with no mouse event at all: notes, a day's message,
# a picture added through the file dialog and confirmed with Enter, the file dialog
# cancelled and the options left with one Esc, the About box opened and closed, and the
# program closed. The files on disk show each step.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
export NO_FAKE_STAT=1

picture=$E2E_TMP/sun.bmp
convert -size 8x8 xc:yellow "BMP3:$picture"
start_program '2026-12-22 10:00:00'
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND

# The year list has the focus at start; Tab goes on to the month list and the notes.
keys "$window" Tab Tab
type_text "$window" 'buy milk'
# Tab leaves the notes for the calendar (no tab character is typed); Right moves to the
# 23rd, Enter opens its message.
keys "$window" Tab Right Return
wait_window '^Calendar$' 10 || e2e_fail "Enter on the calendar opened no message dialog"
dialog=$FOUND
type_text "$dialog" 'Dentist at ten'
keys "$dialog" Return
wait_gone "$dialog" || e2e_fail "Enter did not close the message dialog"
wait_bytes "$(settings_file)" '[DATES]\r\n1223=Dentist at ten\r\n'

# Options: Insert adds a picture through the file dialog; Enter there opens the file, and
# Enter again is the options dialog's OK at the first press.
keys "$window" ctrl+o
wait_window '^Options$' 10 || e2e_fail "Ctrl+O opened no options dialog"
options=$FOUND
keys "$options" Insert
wait_window '^Open$' 10 || e2e_fail "Insert opened no file dialog"
files=$FOUND
type_text "$files" "$picture"
keys "$files" Return
wait_gone "$files" || e2e_fail "Enter did not close the file dialog"
popups=$(xdotool search --onlyvisible --pid "$PROGRAM_PID" 2>/dev/null | grep -v -x -e "$window" -e "$options" || true)
[[ -z $popups ]] || e2e_fail "a window of the file dialog stayed on screen: $popups"
keys "$options" Return
wait_gone "$options" || e2e_fail "Enter after the file dialog did not press OK"
wait_bytes "$(pictures_file)" "$picture\r\n"
grep -q $'ScrollSpeed=200\r' "$(settings_file)" || e2e_fail "OK stored no options"

# Cancelled file dialog: one Esc then closes the options dialog, which stores nothing.
keys "$window" ctrl+o
wait_window '^Options$' 10 || e2e_fail "Ctrl+O opened no options dialog a second time"
options=$FOUND
keys "$options" Insert
wait_window '^Open$' 10 || e2e_fail "Insert opened no file dialog a second time"
files=$FOUND
keys "$files" Escape
wait_gone "$files" || e2e_fail "Esc did not close the file dialog"
keys "$options" Escape
wait_gone "$options" 5 || e2e_fail "one Esc after the file dialog did not close the options dialog"
expect_bytes "$(pictures_file)" "$picture\r\n"

# The About box: F1 opens it, Alt+O closes it.
keys "$window" F1
wait_window '^About$' 10 || e2e_fail "F1 opened no About box"
about=$FOUND
keys "$about" alt+o
wait_gone "$about" || e2e_fail "Alt+O did not close the About box"

keys "$window" ctrl+q
wait_program_exit 15
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(notes_file)" 'buy milk'
expect_bytes "$(pictures_file)" "$picture\r\n"
grep -q $'1223=Dentist at ten\r' "$(settings_file)" || e2e_fail "the message is gone"
echo "PASS"
