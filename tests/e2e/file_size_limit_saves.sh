#!/usr/bin/env bash
# Under a file-size limit a save that would pass it fails instead of the limit's signal ending
# the program: the message dialog's write and the close each show their error report, the old
# file stays byte for byte, no temporary file is left, and the program goes on running.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"
command -v prlimit >/dev/null || e2e_fail "prlimit is missing (package util-linux)"
PROGRAM_PREFIX=(prlimit --fsize=20000 --)

# Files already past the limit load (loading writes nothing); rewriting them cannot work.
{
    printf '[SETTINGS]\r\nScrollSpeed=200\r\n[DATES]\r\n'
    for ((day = 1; day <= 28; day++)); do
        printf '02%02d=%s\r\n' "$day" "$(printf 'Message %.0s' {1..90})"
    done
} >"$(settings_file)"
head -c 30000 /dev/zero | tr '\0' 'n' >"$(notes_file)"
: >"$(pictures_file)" # an empty list: no picture error at start-up
for file in "$(settings_file)" "$(notes_file)" "$(pictures_file)"; do
    cp "$file" "$E2E_TMP/$(basename "$file").before"
done
(($(stat -c %s "$(settings_file)") > 20000)) || e2e_fail "the settings fixture is too small"

expect_files_unchanged() {
    local file
    for file in "$(settings_file)" "$(notes_file)" "$(pictures_file)"; do
        cmp -s "$file" "$E2E_TMP/$(basename "$file").before" ||
            e2e_fail "$(basename "$file") changed ($1)"
    done
    [[ -z $(find "$APP_DIR" -name '*.tmp') ]] || e2e_fail "a temporary file was left ($1)"
}

start_program
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND

click "$window" "$ADD_MESSAGE_X" "$ADD_MESSAGE_Y"
wait_window '^Calendar$' 10 || e2e_fail "Add/Edit Message opened no message dialog"
dialog=$FOUND
type_text "$dialog" 'Past the limit'
keys "$dialog" Return
answer_error_report 10 || e2e_fail "no error report for the settings write"
expect_program_running
expect_files_unchanged "message save"

click "$window" "$DOOR_X" "$DOOR_Y"
answer_error_report 10 || e2e_fail "no error report for the notes save"
expect_program_running
[[ -n $(main_windows) ]] || e2e_fail "the main window closed although the save failed"
expect_files_unchanged "close"
kill -KILL "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
PROGRAM_PID=
echo "PASS"
