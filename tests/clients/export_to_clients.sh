#!/usr/bin/env bash
# An export read by other programs, and read back by the program itself: messages on all 366 day keys, in each code page the files
# can be in, exported with --export-ics and read by Debian's python3-icalendar, whose events,
# expanded from 1900 to 2100 by python3-recurring-ical-events, fall on exactly the days the
# calendar shows each message on (29 February in leap years only). khal imports one export
# and lists the same messages on sampled days; calcurse imports it with nothing skipped.
#   export_to_clients.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
fixture=$here/export_fixture.py
python=/usr/bin/python3
$python -c 'import icalendar, recurring_ical_events' 2>/dev/null ||
    { echo "SKIPPED: python3-icalendar or python3-recurring-ical-events is missing"; exit 77; }
command -v khal >/dev/null || { echo "SKIPPED: khal is missing"; exit 77; }
command -v calcurse >/dev/null || { echo "SKIPPED: calcurse is missing"; exit 77; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The clients keep their settings and caches under the home folder: here, in the test's own.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share
export XDG_CACHE_HOME=$tmp/home/.cache
mkdir -p "$HOME"
fail() { echo "FAIL: $*" >&2; exit 1; }

# code page; a locale that chooses it
pages=("cp1250 pl_PL.UTF-8" "cp1251 ru_RU.UTF-8" "cp1252 en_US.UTF-8" "cp1253 el_GR.UTF-8"
       "cp1254 tr_TR.UTF-8" "cp1257 lt_LT.UTF-8")
for entry in "${pages[@]}"; do
    read -r page locale <<<"$entry"
    dir=$tmp/$page
    mkdir -p "$dir"
    cp "$program" "$dir/vantry-calendar"
    $python "$fixture" write "$page" "$dir/VCalend.INI"
    cp "$dir/VCalend.INI" "$dir/before.INI"
    LC_ALL=$locale "$dir/vantry-calendar" --export-ics "$dir/out.ics" >"$dir/said" ||
        fail "$page: the export failed: $(cat "$dir/said")"
    [[ $(cat "$dir/said") == "366 day messages exported to $dir/out.ics" ]] ||
        fail "$page: said [$(cat "$dir/said")]"
    cmp -s "$dir/VCalend.INI" "$dir/before.INI" || fail "$page: the export changed the settings file"
    $python "$fixture" check "$page" "$dir/VCalend.INI" "$dir/out.ics" expand ||
        fail "$page: the export does not read back as the messages on their days"
    # A second export gives the same events: only the time stamps differ.
    LC_ALL=$locale "$dir/vantry-calendar" --export-ics - >"$dir/again.ics"
    diff <(grep -v '^DTSTAMP' "$dir/out.ics") <(grep -v '^DTSTAMP' "$dir/again.ics") >/dev/null ||
        fail "$page: a second export differs"
    # Imported into an empty folder, the export gives the same day messages, byte for byte.
    mkdir -p "$dir/empty"
    cp "$program" "$dir/empty/vantry-calendar"
    LC_ALL=$locale "$dir/empty/vantry-calendar" --import "$dir/out.ics" --yes >"$dir/import.log" ||
        fail "$page: importing the export failed: $(cat "$dir/import.log")"
    cmp -s <(sed -n '/^\[DATES\]/,$p' "$dir/VCalend.INI") "$dir/empty/VCalend.INI" ||
        fail "$page: export and import do not give the same [DATES]: $(tail -3 "$dir/import.log")"
    echo "-- $page: read back on all 366 days; imported again into an empty folder, the same bytes"
done

# khal, into a calendar folder of its own. It expands repeating events up to 2037 only.
dir=$tmp/cp1250
mkdir -p "$tmp/khal/calendar"
cat >"$tmp/khal/config" <<CONFIG
[calendars]
[[exported]]
path = $tmp/khal/calendar
type = calendar
[locale]
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
[sqlite]
path = $tmp/khal/khal.db
CONFIG
khal -c "$tmp/khal/config" import --batch -a exported "$dir/out.ics" >"$tmp/khal/log" 2>&1 ||
    fail "khal could not import the export: $(cat "$tmp/khal/log")"
message() { # the message of a key in the fixture, as UTF-8
    $python -c 'import sys
for line in open(sys.argv[1], "rb").read().split(b"\r\n"):
    if line.startswith(sys.argv[2].encode() + b"="):
        print(line.split(b"=", 1)[1].decode("cp1250"))' "$dir/VCalend.INI" "$1"
}
# day; the key whose message khal lists on it, or nothing
samples=("1900-01-01 0101" "1900-02-28 0228" "1900-03-01 0301" "1904-02-29 0229"
         "1999-12-31 1231" "2023-02-28 0228" "2023-03-01 0301" "2024-02-29 0229"
         "2024-07-15 0715" "2036-02-29 0229" "2037-12-31 1231")
for entry in "${samples[@]}"; do
    read -r day key <<<"$entry"
    listed=$(khal -c "$tmp/khal/config" list --format '{title}' "$day" 1d | tail -n +2)
    [[ $listed == "$(message "$key")" ]] || fail "khal lists [$listed] on $day, not the message of $key"
done
# No other day of the week around a non-leap 28 February holds the leap day's message.
for day in 2023-02-28 2023-03-01 2100-02-28; do
    khal -c "$tmp/khal/config" list --format '{title}' "$day" 1d | grep -q 'Day 0229' &&
        fail "khal shows the leap day's message on $day"
done
echo "-- khal: the sampled days list their messages"

# calcurse, into a folder of its own.
mkdir -p "$tmp/calcurse"
report=$(calcurse -D "$tmp/calcurse" -i "$dir/out.ics" 2>&1) || fail "calcurse failed: $report"
grep -q '0 apps / 366 events / 0 todos / 0 skipped' <<<"$report" ||
    fail "calcurse reported: $report"
echo "-- calcurse: 366 events, 0 skipped"
echo PASS
