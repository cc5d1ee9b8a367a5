#!/usr/bin/env bash
# --today prints the day's message as UTF-8 and ends with status 0, or prints nothing and ends
# with 1; --date asks for another day, and a date that is not one is refused with status 2.
# It runs with no display at all, reads the files where the calendar finds them, decoded
# from their code page, and leaves every file and the folders as they were: no backup, no
# clearing of a killed save's temporary file, no lock, no folder made.
#   today_message.sh PROGRAM SCREENSHOT_DIR
E2E_NO_DISPLAY=1
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

# Cyrillic text for the code page case is in Windows-1251 bytes (Привет), the rest 1252.
file_as_root "$(settings_file)" 644 '[SETTINGS]\r\nShowNotes=1\r\n[DATES]\r\n0228=Eve\r\n0229=Leap day\r\n0301=Spring\r\n0103=Caf\xe9 & cr\xe8me\r\n0104=\xcf\xf0\xe8\xe2\xe5\xf2\r\n0105=a\x1b[2Jb\r\n1224=\r\n'
file_as_root "$(notes_file)" 600 'notes\r\n'
file_as_root "$(pictures_file)" 644 ''
# What a killed save leaves, which a start of the calendar clears away.
file_as_root "$APP_DIR/.VCal01.DAT.Ab12Cd.tmp" 600 'half'

# Names, sizes, modes, times and contents of everything under the folder.
snapshot() {
    (cd "$1" && find . -printf '%p %y %s %m %T@\n' | sort && find . -type f -exec sha256sum {} + | sort)
}

# run_today ARGUMENTS...: runs the program without a display, from another folder; sets
# STATUS, OUT and ERR. The program runs on the real clock (under AddressSanitizer libfaketime
# can hang it at start): other days are asked for with --date.
run_today() {
    STATUS=0
    (cd "$E2E_TMP" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        LC_ALL="${LOCALE_SETTING:-C.UTF-8}" \
        timeout 10 "$PROGRAM_UNDER_TEST" "$@") >"$E2E_TMP/out" 2>"$E2E_TMP/err" || STATUS=$?
    OUT=$(cat "$E2E_TMP/out")
    ERR=$(cat "$E2E_TMP/err")
}

PROGRAM_UNDER_TEST=$APP_DIR/vantry-calendar
before=$(snapshot "$APP_DIR")

# name; locale; arguments; status; standard output; part of standard error
cases=(
    "29 February of a leap year;;--today --date 2024-02-29;0;Leap day;"
    "29 February of a common year;;--today --date 2023-02-29;2;;vantry-calendar: --date '2023-02-29' is not a day of the calendar"
    "1 March of a common year;;--today --date 2023-03-01;0;Spring;"
    "28 February of a leap year;;--date=2024-02-28 --today;0;Eve;"
    "a century year is common;;--today --date 1900-02-29;2;;is not a day of the calendar"
    "a day without a message;;--today --date 2026-07-07;1;;"
    "a removed message;;--today --date 2026-12-24;1;;"
    "a date badly written;;--today --date 2024-2-29;2;;is not a day written as YYYY-MM-DD"
    "a date alone;;--date 2024-02-29;2;;--date goes with --today or --notify-today"
    "a date left out;;--today --date;2;;--date needs a day"
    "Windows-1252 text;;--today --date 2025-01-03;0;Café & crème;"
    "Windows-1251 text;ru_RU.UTF-8;--today --date 2025-01-04;0;Привет;"
    "control characters;;--today --date 2025-01-05;0;a�[2Jb;"
)
for entry in "${cases[@]}"; do
    IFS=';' read -r name LOCALE_SETTING arguments status out err <<<"$entry"
    read -ra args <<<"$arguments"
    run_today "${args[@]}"
    [[ $STATUS == "$status" ]] || e2e_fail "$name: status $STATUS, expected $status; stderr: $ERR"
    [[ $OUT == "$out" ]] || e2e_fail "$name: printed [$OUT], expected [$out]"
    if [[ -n $err ]]; then
        [[ $(head -n1 "$E2E_TMP/err") == *"$err"* ]] || e2e_fail "$name: reported [$ERR]"
    else
        [[ -z $ERR ]] || e2e_fail "$name: reported [$ERR]"
    fi
    if [[ -n $out ]]; then
        [[ $(tail -c1 "$E2E_TMP/out" | od -An -c | tr -d ' ') == '\n' ]] ||
            e2e_fail "$name: the message does not end its line"
    else
        [[ ! -s $E2E_TMP/out ]] || e2e_fail "$name: printed [$OUT]"
    fi
    [[ $(snapshot "$APP_DIR") == "$before" ]] ||
        e2e_fail "$name: the program's folder changed:"$'\n'"$(diff <(echo "$before") <(snapshot "$APP_DIR"))"
    e2e_log "$name: status $STATUS"
done
LOCALE_SETTING=

# The help names the commands and their exit statuses.
run_today --help
for word in --today --notify-today --notify-at-login '--date YYYY-MM-DD' 'Exit status'; do
    [[ $OUT == *"$word"* ]] || e2e_fail "the help does not tell of $word"
done

# Without --date, the day is today: a copy of its own with a message under today's key alone,
# so that no day of the table above can be today.
mkdir "$E2E_TMP/today"
cp "$APP_DIR/vantry-calendar" "$E2E_TMP/today/"
printf '[DATES]\r\n%s=Today'"'"'s own\r\n' "$(date +%m%d)" >"$E2E_TMP/today/VCalend.INI"
PROGRAM_UNDER_TEST=$E2E_TMP/today/vantry-calendar
today_before=$(snapshot "$E2E_TMP/today")
run_today --today
[[ $STATUS == 0 && $OUT == "Today's own" && -z $ERR ]] ||
    e2e_fail "today: status $STATUS, printed [$OUT], reported [$ERR]"
[[ $(snapshot "$E2E_TMP/today") == "$today_before" ]] || e2e_fail "today: the folder changed"
e2e_log "today: its message"

# Installed, the program reads the per-user folder, and makes none when it is missing.
prefix=$E2E_TMP/prefix
mkdir -p "$prefix/bin" "$prefix/share/metainfo"
cp "$APP_DIR/vantry-calendar" "$prefix/bin/"
: >"$prefix/share/metainfo/org.vantry.Calendar.metainfo.xml"
PROGRAM_UNDER_TEST=$prefix/bin/vantry-calendar
export XDG_DATA_HOME=$E2E_TMP/data
home_before=$(snapshot "$E2E_TMP/home")
run_today --today
[[ $STATUS == 1 && -z $OUT && -z $ERR ]] ||
    e2e_fail "installed, without its folder: status $STATUS, printed [$OUT], reported [$ERR]"
[[ ! -e $XDG_DATA_HOME ]] || e2e_fail "installed, --today made $XDG_DATA_HOME"
[[ $(snapshot "$E2E_TMP/home") == "$home_before" ]] || e2e_fail "installed, --today wrote in the home"
mkdir -p "$XDG_DATA_HOME/vantry-calendar"
cp "$E2E_TMP/today/VCalend.INI" "$XDG_DATA_HOME/vantry-calendar/"
data_before=$(snapshot "$XDG_DATA_HOME")
run_today --today
[[ $STATUS == 0 && $OUT == "Today's own" ]] || e2e_fail "installed: status $STATUS, printed [$OUT]"
[[ $(snapshot "$XDG_DATA_HOME") == "$data_before" ]] || e2e_fail "installed: its folder changed"
# The folder beside the executable is not read once installed.
printf '[DATES]\r\n%s=Beside\r\n' "$(date +%m%d)" >"$prefix/bin/VCalend.INI"
run_today --today
[[ $STATUS == 0 && $OUT == "Today's own" ]] || e2e_fail "installed: read beside the executable: [$OUT]"
e2e_log "installed: read from $XDG_DATA_HOME/vantry-calendar"
echo "PASS"
