#!/usr/bin/env bash
# Makes the Debian package from a built tree and checks it: its dependencies come from the
# program's libraries, lintian finds no error or warning, and the program unpacked into a
# throw-away root answers --version. Needs no display.
#   scripts/check_package.sh [BUILD_DIR]       (default: build/release)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cmake --build "$build" --target vantry-calendar >/dev/null
(cd "$build" && cpack -G DEB -B "$tmp/package" >"$tmp/cpack.log" 2>&1) ||
    { cat "$tmp/cpack.log" >&2; exit 1; }
deb=$(compgen -G "$tmp/package/vantry-calendar_*.deb" | head -n1)
[[ -n $deb ]] || { echo "cpack made no package" >&2; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libical3 libqt6core6 libqt6gui6 libqt6widgets6 libstdc++6; do
    [[ $depends == *"$library "* ]] || { echo "Depends lacks $library: $depends" >&2; exit 1; }
done
# Each package is named once: two lines for one package (libc6 from the libraries and again
# for the packed relocations) are a fault of the control file.
twice=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | LC_ALL=C sort | uniq -d)
[[ -z $twice ]] || { echo "Depends names $twice more than once: $depends" >&2; exit 1; }
# A program with packed relative relocations loads only with glibc 2.36 or later, which the
# dependencies computed from its symbols do not show.
if readelf -V "$build/app/vantry-calendar" | grep -q GLIBC_ABI_DT_RELR &&
    [[ $depends != *"libc6 (>= 2.36)"* ]]; then
    echo "Depends lacks libc6 (>= 2.36) for the packed relocations: $depends" >&2
    exit 1
fi
# lintian leaves its ELF cache files in TMPDIR; keep them in the throw-away folder.
TMPDIR=$tmp lintian --pedantic --fail-on error,warning,pedantic "$deb"

dpkg -x "$deb" "$tmp/root"
answer=$("$tmp/root/usr/bin/vantry-calendar" --version)
[[ $answer == "Vantry Calendar $version" ]] || { echo "--version said: $answer" >&2; exit 1; }
echo "$(basename "$deb"): $answer; Depends: $depends"
