#!/usr/bin/env bash
# What the Orca screen reader says, read from the speech it sends to speech-dispatcher:
# after every move of the selected day (the arrow keys in each direction, a click, Today,
# the year and month lists) it speaks that day once, with its message and "Today" on the
# current day, not the whole week; the lists speak their value; the About box announces
# its two buttons when it opens; the focus that comes back after the file dialog of
# "Add picture..." is announced.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/atspi.sh"
source "$(dirname "$0")/window_manager.sh"
source "$(dirname "$0")/orca.sh"
E2E_LIMIT=170
atspi_session "$@"
e2e_setup "$@"
start_orca

# Wednesday 13 January 2027; the days beside it carry messages.
today='2027-01-13 10:00:00'
printf '[DATES]\r\n0114=Dentist at nine\r\n0121=Call Anna\r\n' >"$(settings_file)"

failures=()
# expect STEP PATTERN [PATTERN...]: what was heard after the step matches every pattern
# (extended regular expressions; a leading ! asks that it does not match).
expect() {
    local step=$1 pattern
    shift
    for pattern in "$@"; do
        if [[ $pattern == '!'* ]]; then
            ! grep -qE -- "${pattern#!}" <<<"$HEARD" ||
                failures+=("$step: heard \"$HEARD\", which should not match /${pattern#!}/")
        else
            grep -qE -- "$pattern" <<<"$HEARD" ||
                failures+=("$step: heard \"$HEARD\", expected /$pattern/")
        fi
    done
}
# occurrences PATTERN: how often the pattern occurs in what was heard.
occurrences() { grep -oE -- "$1" <<<"$HEARD" | wc -l; }
expect_once() {
    local step=$1 pattern=$2 count
    count=$(occurrences "$pattern")
    ((count == 1)) || failures+=("$step: heard \"$HEARD\", with /$pattern/ $count times")
}
# Every day of the week but the one named: the other days of a week read out whole.
other_days() {
    local day names=(Monday Tuesday Wednesday Thursday Friday Saturday Sunday) out=()
    for day in "${names[@]}"; do
        [[ $day == "$1" ]] || out+=("$day")
    done
    local IFS='|'
    echo "!(${out[*]}) [0-9]+ "
}

hear start_program "$today"
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
wait_until 10 speech_settled || true
HEARD=$(paste -sd'|' "$SPOKEN" | sed 's/|/ | /g')
e2e_log "heard at the start: $HEARD"
expect "the start" 'Year combo box' '2027'

hear press_keys Down
expect "Down in the year list" '2028'
hear press_keys Up
expect "Up in the year list" '2027'
hear press_keys Tab
expect "Tab to the month list" 'Month combo box' 'January'
hear press_keys Down
expect "Down in the month list" 'February'
hear press_keys Up
expect "Up in the month list" 'January'

hear press_keys Tab
hear press_keys Tab
expect "Tab to the calendar" 'Wednesday 13 January 2027' 'Today' "$(other_days Wednesday)"

hear press_keys Right
expect "Right" 'Thursday 14 January 2027' 'Dentist at nine' "$(other_days Thursday)"
expect_once "Right" 'Thursday 14 January 2027'
hear press_keys Down
expect "Down" 'Thursday 21 January 2027' 'Call Anna' "$(other_days Thursday)"
expect_once "Down" 'Thursday 21 January 2027'
hear press_keys Left
expect "Left" 'Wednesday 20 January 2027' "$(other_days Wednesday)" '!Today'
hear press_keys Up
expect "Up" 'Wednesday 13 January 2027' 'Today' "$(other_days Wednesday)"
expect_once "Up" 'Wednesday 13 January 2027'
hear press_keys Up
expect "Up again" 'Wednesday 6 January 2027' "$(other_days Wednesday)" '!Today'

# A click on Friday 29 January: the fifth column of the fifth week row.
read -r cell_x cell_y <<<"$(calendar_cell 4 5)"
hear click "$window" "$cell_x" "$cell_y"
expect "a click" 'Friday 29 January 2027' "$(other_days Friday)"
hear press_keys ctrl+t
expect "Today" 'Wednesday 13 January 2027' 'Today' "$(other_days Wednesday)"

hear press_keys F1
wait_window '^About$' 10 || e2e_fail "F1 opened no About box"
about=$FOUND
expect "the About box" 'About dialog' 'OK button, Alt\+O' 'vantry.org button, Alt\+S'
hear press_keys alt+o
wait_gone "$about" || e2e_fail "Alt+O did not close the About box"

hear press_keys ctrl+o
wait_window '^Options$' 10 || e2e_fail "Ctrl+O opened no options dialog"
options=$FOUND
expect "the options dialog" 'Options dialog'
hear press_keys Insert
expect "the file dialog" 'File name'
hear press_keys Escape
expect "back from the file dialog" 'Options dialog|OK push button|Pictures'
hear press_keys Escape
wait_gone "$options" || e2e_fail "Esc did not close the options dialog"

press_keys ctrl+q
wait_program_exit 15
if ((${#failures[@]})); then
    # On standard output too: the session's filter of standard error may lose the end.
    printf 'FAIL: Orca said:\n' && printf '  %s\n' "${failures[@]}"
    e2e_fail "Orca said:$(printf '\n  %s' "${failures[@]}")"
fi
echo "PASS"
