#!/usr/bin/env bash
# Makes the desktop icons (resources/icons/hicolor/NNxNN/vantry-calendar.png) from our own
# drawings; run it after changing one of them and commit the PNGs, so building needs no
# drawing tools.
#   16, 22, 24 and 48 pixels: the pixel maps in resources/icons/hicolor/pixels/, each drawn
#                             for its size so that every line stays one sharp pixel;
#   32 pixels:                the window icon itself (resources/icons/app_icon.xpm);
#   64, 128 and 256 pixels:   the scalable drawing, whose 32-unit grid they multiply.
# Needs rsvg-convert (librsvg2-bin) and ImageMagick.
#   scripts/make_icons.sh           makes the PNGs
#   scripts/make_icons.sh --check   only checks that the committed PNGs are what it makes
set -euo pipefail
icons=$(cd "$(dirname "$0")/../resources/icons" && pwd)
svg=$icons/hicolor/vantry-calendar.svg
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
check=
[[ ${1:-} == --check ]] && check=1
out=$icons/hicolor
[[ -n $check ]] && out=$tmp/made

# The scalable drawing must be the window icon at its own size, pixel for pixel
# (vantry-calendar.png is the same 32 x 32 picture as app_icon.xpm).
window_icon=$icons/app_icon.xpm
[[ -f $window_icon ]] || window_icon=$icons/vantry-calendar.png
rsvg-convert -w 32 -h 32 "$svg" -o "$tmp/svg32.png"
different=$(compare -metric AE "$tmp/svg32.png" "$window_icon" null: 2>&1 || true)
if [[ $different != 0 ]]; then
    echo "the scalable icon differs from $window_icon in $different pixels at 32 x 32" >&2
    exit 1
fi

png() { # SOURCE SIZE: writes one size, as plain 8-bit RGB without timestamps
    mkdir -p "$out/${2}x$2"
    convert "$1" -strip -define png:color-type=2 -define png:bit-depth=8 \
        "$out/${2}x$2/vantry-calendar.png"
}
for size in 16 22 24 48; do
    png "$icons/hicolor/pixels/vantry-calendar-$size.xpm" "$size"
done
png "$window_icon" 32
for size in 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$tmp/$size.png"
    png "$tmp/$size.png" "$size"
done
if [[ -z $check ]]; then
    echo "made the icons in $out"
    exit 0
fi
status=0
for size in 16 22 24 32 48 64 128 256; do
    committed=$icons/hicolor/${size}x$size/vantry-calendar.png
    different=$(compare -metric AE "$out/${size}x$size/vantry-calendar.png" "$committed" null: 2>&1 ||
        true)
    if [[ $different != 0 ]]; then
        echo "$committed is not what its drawing makes ($different pixels differ)" >&2
        status=1
    fi
done
((status == 0)) && echo "the icons match their drawings"
exit "$status"
