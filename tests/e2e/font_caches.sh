#!/usr/bin/env bash
# Records, then checks, fontconfig's caches of the machine (the system's and the user's):
# every cache file's name, size, modification time and checksum. The end-to-end tests run
# the program under libfaketime, which with faked file times makes fontconfig rewrite these
# caches (and every later text-drawing program rescan all fonts); the tests must leave them
# as they were. Only reads the caches, never writes them.
#   Usage: font_caches.sh record|check RECORD_FILE
set -euo pipefail
mode=${1:-}
record=${2:-}
[[ ($mode == record || $mode == check) && -n $record ]] ||
    { echo "usage: $0 record|check RECORD_FILE" >&2; exit 2; }

snapshot() {
    local dir file
    for dir in /var/cache/fontconfig "${XDG_CACHE_HOME:-${HOME:-/root}/.cache}/fontconfig"; do
        [[ -d $dir ]] || continue
        for file in "$dir"/*; do
            [[ -f $file ]] || continue
            printf "%s %s\n" "$(stat -c "%n %s %.9Y" "$file")" \
                "$(sha256sum "$file" | cut -d" " -f1)"
        done
    done
}

if [[ $mode == record ]]; then
    mkdir -p "$(dirname "$record")"
    snapshot >"$record"
    echo "recorded $(wc -l <"$record") fontconfig cache files"
    exit 0
fi
[[ -f $record ]] || { echo "no record at $record: the recording fixture did not run" >&2; exit 1; }
if ! diff -u "$record" <(snapshot) >&2; then
    echo "FAIL: fontconfig's caches changed while the tests ran (lines above: - before, + after)" >&2
    exit 1
fi
echo "PASS: $(wc -l <"$record") fontconfig cache files unchanged"
