#!/usr/bin/env bash
# The command line: none opens the calendar; --help and --version answer on standard output
# and end with status 0; every other argument, Qt's own options included, is refused with a
# one-line error and the usage on standard error and status 2. Answering and refusing happen
# before the display is opened (they run here with no display at all) and touch no file.
#   command_line.sh PROGRAM SCREENSHOT_DIR VERSION
source "$(dirname "$0")/lib.sh"
version=${3:-}
e2e_setup "$@"
[[ -n $version ]] || e2e_fail "usage: $0 PROGRAM SCREENSHOT_DIR VERSION"

usage='Usage: vantry-calendar [--help | --version]'
# name; arguments; status; first line of standard output; first line of standard error
cases=(
    "help;--help;0;$usage;"
    "version;--version;0;Vantry Calendar $version;"
    "unknown option;--bogus;2;;vantry-calendar: unknown argument '--bogus'"
    "Qt's right-to-left option;-reverse;2;;vantry-calendar: unknown argument '-reverse'"
    "Qt's platform option;-platform offscreen;2;;vantry-calendar: unknown argument '-platform'"
    "Qt's title option;-qwindowtitle X;2;;vantry-calendar: unknown argument '-qwindowtitle'"
    "help with more;--help --version;2;;vantry-calendar: --help takes no other arguments"
    "a file name;notes.txt;2;;vantry-calendar: unknown argument 'notes.txt'"
    "empty argument;;2;;vantry-calendar: unknown argument ''"
    "export without a file;--export-ics;2;;vantry-calendar: --export-ics takes one FILE (- for standard output)"
    "export with import options;--export-ics x.ics --yes;2;;vantry-calendar: --export-ics takes no import options"
    "import without a file;--import;2;;vantry-calendar: --import needs at least one FILE"
    "import without a file, with options;--import --dry-run;2;;vantry-calendar: --import needs at least one FILE"
    "dry run and yes;--import a.ics --dry-run --yes;2;;vantry-calendar: --dry-run and --yes exclude each other"
    "an option after a file;a.vcf --bogus;2;;vantry-calendar: unknown argument '--bogus'"
)
for entry in "${cases[@]}"; do
    IFS=';' read -r name arguments status out err <<<"$entry"
    if [[ $name == 'empty argument' ]]; then args=(''); else read -ra args <<<"$arguments"; fi
    got=0
    (cd "$E2E_TMP" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
        timeout 10 "$APP_DIR/vantry-calendar" "${args[@]}") \
        >"$E2E_TMP/out" 2>"$E2E_TMP/err" || got=$?
    [[ $got == "$status" ]] || e2e_fail "$name: status $got, expected $status; stderr: $(cat "$E2E_TMP/err")"
    [[ $(head -n1 "$E2E_TMP/out") == "$out" ]] || e2e_fail "$name: printed [$(cat "$E2E_TMP/out")]"
    [[ $(head -n1 "$E2E_TMP/err") == "$err" ]] || e2e_fail "$name: reported [$(cat "$E2E_TMP/err")]"
    if ((status == 2)); then
        grep -qxF "$usage" "$E2E_TMP/err" || e2e_fail "$name: the usage was not shown on stderr"
    fi
    if [[ $name == help ]]; then
        grep -q -- '--version' "$E2E_TMP/out" || e2e_fail "help does not name --version"
    fi
    [[ $(wc -l <"$E2E_TMP/out") -le 1 || $name == help ]] || e2e_fail "$name: more than one line"
    left=$(find "$APP_DIR" "$E2E_TMP" -maxdepth 1 -newer "$APP_DIR/vantry-calendar" \
        ! -name out ! -name err ! -name program.log ! -path "$E2E_TMP" ! -path "$APP_DIR" \
        ! -name xvfb.log ! -name runtime)
    [[ -z $left ]] || e2e_fail "$name: files were touched: $left"
    e2e_log "$name: status $got"
done

# No arguments: the calendar, as always, keeping its files beside itself.
start_program
wait_main_window 20 || e2e_fail "without arguments no main window appeared"
close_by_door "$FOUND"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(notes_file)" ''
expect_bytes "$(pictures_file)" ''
echo "PASS"
