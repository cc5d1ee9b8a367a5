#!/usr/bin/env bash
# Makes docs/screenshot.png, the main window as the README shows it: the built program run
# under an X server of its own on a fixed date, beside a day message, notes and a picture
# that this script writes into a temporary folder.
#   scripts/screenshot.sh [PROGRAM]        (default: build/release/app/vantry-calendar)
# Needs Xvfb, xdotool, ImageMagick and faketime (scripts/packages.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/release/app/vantry-calendar}
[[ -x $program ]] || { echo "build the program first: $program" >&2; exit 1; }
faketime_library=$(compgen -G '/usr/lib/*/faketime/libfaketimeMT.so.1' | head -n1)
tmp=$(mktemp -d)
xvfb=
cleanup() {
    [[ -n ${app:-} ]] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# The program keeps its files beside itself when it runs from a folder of its own.
cp "$program" "$tmp/vantry-calendar"
printf '[SETTINGS]\r\nImagePosition=2\r\n[DATES]\r\n1224=Christmas Eve: collect the goose from the farm at ten\r\n' \
    >"$tmp/VCalend.INI"
printf 'Dentist on Monday at 9\r\nReturn the library books\r\nCall Anna about the holidays\r\n' \
    >"$tmp/VCal01.DAT"
# A winter landscape drawn here: sky, sun, two snowy hills.
convert -size 103x167 gradient:'#6fa8dc-#dfeaf5' \
    -fill '#ffd966' -draw 'circle 74,40 74,52' \
    -fill '#f4f7fb' -draw 'ellipse 20,150 70,45 180,360' \
    -fill '#e3ebf3' -draw 'ellipse 90,165 70,40 180,360' \
    -fill '#3d6b4f' -draw 'polygon 30,112 22,132 38,132' -draw 'polygon 30,100 24,118 36,118' \
    -type TrueColor BMP3:"$tmp/winter.bmp"
printf '%s\r\n' "$tmp/winter.bmp" >"$tmp/VCal02.DAT"

# An X server on a display number that no other server holds, ready before the program.
source "$root/scripts/xvfb.sh"
xvfb_start "$tmp/xvfb.log" -screen 0 1024x768x24 -dpi 96 ||
    { echo "Xvfb did not start: $(cat "$tmp/xvfb.log")" >&2; exit 1; }
xvfb=$XVFB_PID
# No session bus: an address that cannot be reached keeps libdbus from autostarting a bus
# daemon through dbus-launch, which would outlive the script.
export DISPLAY=$XVFB_DISPLAY QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$tmp \
    DBUS_SESSION_BUS_ADDRESS=disabled:
unset AT_SPI_BUS_ADDRESS

# NO_FAKE_STAT keeps the faked clock from making fontconfig rewrite its caches.
LD_PRELOAD=$faketime_library FAKETIME='@2026-12-24 10:41:07' FAKETIME_DONT_FAKE_MONOTONIC=1 \
    NO_FAKE_STAT=1 "$tmp/vantry-calendar" >"$tmp/program.log" 2>&1 &
app=$!
find_window() { # TITLE: the first visible window so titled, after up to 15 s
    local id
    for _ in $(seq 150); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window '$1' appeared: $(cat "$tmp/program.log")" >&2
    return 1
}
reminder=$(find_window '^Information$')
xdotool windowfocus "$reminder" key Return
window=$(find_window '^Vantry Calendar$')
# Let the ticker type the first words of the day's message.
sleep 3.2
mkdir -p "$root/docs"
import -window "$window" "$tmp/shot.png"
convert "$tmp/shot.png" -strip "$root/docs/screenshot.png"
echo "made $root/docs/screenshot.png"
