#!/usr/bin/env bash
# Builds the calendar, installs it for you (~/.local: the program, its menu entry and its
# icons) and starts it. Installed, it keeps your notes and messages in your own data folder,
# where cleaning or deleting the checkout cannot reach them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" program
prefix=$HOME/.local
cmake --install "$root/build/program" --prefix "$prefix" >/dev/null

data_home=${XDG_DATA_HOME:-}
[[ $data_home == /* ]] || data_home=$HOME/.local/share
files=$data_home/vantry-calendar
# Earlier versions of this script ran the program from the build tree, which kept its files
# there; the first installed start takes them along.
old=$root/build/release/app
if [[ ! -e $files ]] && compgen -G "$old/VCal*" >/dev/null; then
    mkdir -p -m 700 "$files"
    for name in VCalend.INI VCal01.DAT VCal02.DAT; do
        [[ -f $old/$name ]] && cp -p "$old/$name" "$files/"
    done
    echo "Copied your files from $old to $files"
fi
echo "Starting $prefix/bin/vantry-calendar (your files: $files/)"
exec "$prefix/bin/vantry-calendar"
