#!/usr/bin/env bash
# The command line: --help and --version answer on standard output and end with status 0,
# and the exchange options refuse what they do not take with status 2, before the display is
# opened (they run here with no display at all) and touching no file.
# Every other argument, a session manager's "-session ID" and Qt's own options included, is
# named in one line on standard error and the calendar starts as usual, on the X display
# (Qt is not handed "-platform offscreen").
#   command_line.sh PROGRAM SCREENSHOT_DIR VERSION
source "$(dirname "$0")/lib.sh"
version=${3:-}
e2e_setup "$@"
[[ -n $version ]] || e2e_fail "usage: $0 PROGRAM SCREENSHOT_DIR VERSION"

usage='Usage: vantry-calendar [--help | --version]'
# name; arguments; status; first line of standard output; standard error
answers=(
    "help;--help;0;$usage;"
    "version;--version;0;Vantry Calendar $version;"
    "help and more;--help -session x;0;$usage;vantry-calendar: ignoring the arguments '-session' 'x'"
    "export without a file;--export-ics;2;;vantry-calendar: --export-ics takes one FILE (- for standard output)"
    "export with import options;--export-ics x.ics --yes;2;;vantry-calendar: --export-ics takes no import options"
    "import without a file;--import;2;;vantry-calendar: --import needs at least one FILE"
    "import without a file, with options;--import --dry-run;2;;vantry-calendar: --import needs at least one FILE"
    "dry run and yes;--import a.ics --dry-run --yes;2;;vantry-calendar: --dry-run and --yes exclude each other"
    "an option after a file;a.vcf --bogus;2;;vantry-calendar: unknown argument '--bogus'"
)
for entry in "${answers[@]}"; do
    IFS=';' read -r name arguments status out err <<<"$entry"
    read -ra args <<<"$arguments"
    got=0
    (cd "$E2E_TMP" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
        timeout 10 "$APP_DIR/vantry-calendar" "${args[@]}") \
        >"$E2E_TMP/out" 2>"$E2E_TMP/err" || got=$?
    [[ $got == "$status" ]] || e2e_fail "$name: status $got, expected $status; stderr: $(cat "$E2E_TMP/err")"
    [[ $(head -n1 "$E2E_TMP/out") == "$out" ]] || e2e_fail "$name: printed [$(cat "$E2E_TMP/out")]"
    [[ $(head -n1 "$E2E_TMP/err") == "$err" ]] || e2e_fail "$name: reported [$(cat "$E2E_TMP/err")]"
    if [[ $name == help ]]; then
        grep -q -- '--version' "$E2E_TMP/out" || e2e_fail "help does not name --version"
    fi
    [[ $(wc -l <"$E2E_TMP/out") -le 1 || $name != version ]] || e2e_fail "$name: more than one line"
    left=$(find "$APP_DIR" "$E2E_TMP" -maxdepth 1 -newer "$APP_DIR/vantry-calendar" \
        ! -name out ! -name err ! -name program.log ! -path "$E2E_TMP" ! -path "$APP_DIR" \
        ! -name xvfb.log ! -name runtime)
    [[ -z $left ]] || e2e_fail "$name: files were touched: $left"
    e2e_log "$name: status $got"
done

# name; arguments (| between them); the line on standard error ('' when none)
starts=(
    "no arguments;;"
    "a session manager's restart;-session|10d2ea3b5e00016985363210;vantry-calendar: ignoring the arguments '-session' '10d2ea3b5e00016985363210'"
    "Qt's options;-reverse|-platform|offscreen;vantry-calendar: ignoring the arguments '-reverse' '-platform' 'offscreen'"
    "an empty argument and a file name;|notes.txt;vantry-calendar: ignoring the arguments '' 'notes.txt'"
)
for entry in "${starts[@]}"; do
    IFS=';' read -r name arguments err <<<"$entry"
    PROGRAM_ARGS=()
    [[ -z $arguments ]] || IFS='|' read -ra PROGRAM_ARGS <<<"$arguments|"
    : >"$E2E_TMP/program.log"
    rm -f "$(notes_file)" "$(pictures_file)"
    start_program
    wait_main_window 20 || e2e_fail "$name: no main window appeared"
    close_by_door "$FOUND"
    [[ $PROGRAM_STATUS == 0 ]] || e2e_fail "$name: exit status $PROGRAM_STATUS"
    reported=$(grep '^vantry-calendar:' "$E2E_TMP/program.log" || true)
    [[ $reported == "$err" ]] || e2e_fail "$name: reported [$reported], expected [$err]"
    # It ran as always, keeping its files beside itself.
    expect_bytes "$(notes_file)" ''
    expect_bytes "$(pictures_file)" ''
    e2e_log "$name: the calendar ran${err:+ and said so}"
done
echo "PASS"
