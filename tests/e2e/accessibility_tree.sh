#!/usr/bin/env bash
# A screen reader on the AT-SPI bus finds the program's windows and controls by name, the
# month grid as a table of day cells, and follows the keyboard: the focus event of the new
# day after an arrow key, with the day's message.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/atspi.sh"
atspi_session "$@"
e2e_setup "$@"
export NO_FAKE_STAT=1

printf '[DATES]\r\n1223=Dentist at ten\r\n' >"$(settings_file)"
start_program '2026-12-22 10:00:00'
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
tree=$E2E_TMP/tree
wait_until 15 bash -c "atspi_tree() { timeout 30 /usr/bin/python3 '$ATSPI_READER' tree '$ATSPI_APP'; }; atspi_tree >'$tree' && grep -q 'table cell' '$tree'" ||
    e2e_fail "the program's tree did not appear on the accessibility bus"

expect_line "$tree" '^0\|frame\|Vantry Calendar\|' "the main window"
expect_line "$tree" '\|combo box\|Year\|' "the year list"
expect_line "$tree" '\|combo box\|Month\|' "the month list"
expect_line "$tree" '\|text\|Notes\|' "the notes"
expect_line "$tree" '\|push button\|Today\|' "Today"
expect_line "$tree" '\|push button\|Add/Edit Message\|' "Add/Edit Message"
expect_line "$tree" '\|push button\|Close\|' "the close button"
expect_line "$tree" '\|table\|December 2026\|' "the month grid"
headers=$(awk -F'|' '$2 == "table column header" { printf "%s ", $3 }' "$tree")
[[ $headers == 'Mon Tue Wed Thu Fri Sat Sun ' ]] || e2e_fail "the grid's column headers read [$headers]"
# December 2026 covers five weeks: seven headers and 35 cells.
[[ $(grep -c '|table cell|' "$tree") == 35 ]] || e2e_fail "the grid has $(grep -c '|table cell|' "$tree") cells"
expect_line "$tree" '\|table cell\|Tuesday 1 December 2026\|\|' "the first day"
expect_line "$tree" '\|table cell\|Tuesday 22 December 2026\|Today\|.*selected' "today, selected"
expect_line "$tree" '\|table cell\|Wednesday 23 December 2026\|Dentist at ten\|' "a day's message"
expect_line "$tree" '\|table cell\|Thursday 31 December 2026\|' "the last day"
expect_named "$tree" "the main window"

events=$E2E_TMP/events
atspi_listen "$events"
# From the year list, which has the focus at start, Tab reaches the calendar third.
keys "$window" Tab Tab Tab
heard "$events" '^focus: table cell\|Tuesday 22 December 2026\|Today\|' ||
    e2e_fail "Tab to the calendar told no focused day: $(grep focus: "$events")"
keys "$window" Right
heard "$events" '^focus: table cell\|Wednesday 23 December 2026\|Dentist at ten\|focused' ||
    e2e_fail "the right arrow told no focus of the 23rd: $(grep focus: "$events")"
heard "$events" 'accessible-name label\|Dentist at ten\|Message\|' ||
    e2e_fail "the ticker was not named by the new message"
# The ticker types the message one character a tick; its name changed once.
sleep 1
[[ $(grep -c 'accessible-name label|[^|]*|Message|' "$events") -le 2 ]] ||
    e2e_fail "the ticker's name changed at each tick: $(grep 'Message|' "$events")"
keys "$window" Left
heard "$events" '^focus: table cell\|Tuesday 22 December 2026\|' ||
    e2e_fail "the left arrow told no focus of the 22nd"

# The dialogs, by their keys.
keys "$window" ctrl+m
wait_window '^Calendar$' 10 || e2e_fail "Ctrl+M opened no message dialog"
dialog=$FOUND
atspi_tree Calendar >"$tree"
expect_line "$tree" '^0\|dialog\|Calendar\|Message for Tuesday 22 December 2026\|' "the message dialog"
expect_line "$tree" '\|text\|Enter new message:\|' "the message edit box"
expect_named "$tree" "the message dialog"
keys "$dialog" Escape
wait_gone "$dialog" || e2e_fail "Esc did not close the message dialog"

keys "$window" ctrl+o
wait_window '^Options$' 10 || e2e_fail "Ctrl+O opened no options dialog"
dialog=$FOUND
atspi_tree Options >"$tree"
expect_line "$tree" '^0\|dialog\|Options\|' "the options dialog"
for name in 'text|Scroll speed' 'push button|Scroll speed up' 'push button|Scroll speed down' \
    'list|Pictures' 'push button|Add picture' 'push button|Remove selected picture' \
    'push button|Clear pictures' 'push button|OK' 'push button|Cancel' 'check box|Show Notes'; do
    expect_line "$tree" "\\|${name//|/\\|}\\|" "the options dialog's $name"
done
expect_named "$tree" "the options dialog"
keys "$dialog" Escape
wait_gone "$dialog" || e2e_fail "Esc did not close the options dialog"

keys "$window" F1
wait_window '^About$' 10 || e2e_fail "F1 opened no About box"
dialog=$FOUND
atspi_tree About >"$tree"
expect_line "$tree" '^0\|dialog\|About\|' "the About box"
expect_line "$tree" '\|push button\|OK\|' "the About box's OK"
expect_line "$tree" '\|push button\|www\.vantry\.org\|' "the site button"
expect_named "$tree" "the About box"
keys "$dialog" alt+o
wait_gone "$dialog" || e2e_fail "Alt+O did not close the About box"

keys "$window" ctrl+q
wait_program_exit 15
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
echo "PASS"
