#!/usr/bin/env bash
# Puts the program's drawing of each metafile beside libwmf's (wmf2gd) on one contact
# sheet, for looking. Not part of the tests; needs libwmf-bin and ImageMagick.
#   scripts/wmf_contact_sheet.sh BUILD_DIR OUT.png FILE_OR_DIR...
# Each row: the file's name, our picture at natural size (with its size), wmf2gd's
# picture, and our picture pane at its three placements.
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Qt wants a runtime folder of its own; without one it makes /tmp/runtime-$USER and leaves it.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
mapfile -t files < <(find "$@" -type f -iname '*.wmf' | sort)
tiles=()
for file in "${files[@]}"; do
    name=$(basename "${file%.*}")
    size=$("$build/bench/pictures/wmf_render" "$work" "$file" | sed 's/^[^ ]* //') || true
    ours="$work/$name.png"
    pane="$work/$name.pane.png"
    ref="$work/$name.ref.png"
    [[ -f $ours ]] || convert -size 64x64 xc:pink "$ours"
    [[ -f $pane ]] || convert -size 315x167 xc:pink "$pane"
    timeout 20 wmf2gd --maxwidth=300 --maxheight=300 -o "$ref" "$file" >/dev/null 2>&1 ||
        convert -size 64x64 xc:yellow "$ref"
    convert "$ours" -resize '300x300>' "$work/$name.a.png"
    convert "$ref" -resize '300x300>' "$work/$name.b.png"
    montage -label "$name\n$size" "$work/$name.a.png" -label "wmf2gd" "$work/$name.b.png" \
        -label "pane 0 1 2" "$pane" -tile 3x1 -geometry '+6+6' -background '#ddd' \
        "$work/$name.row.png"
    tiles+=("$work/$name.row.png")
done
montage "${tiles[@]}" -tile 2x -geometry '+2+2' -background white "$out"
echo "$out"
