#!/usr/bin/env bash
# Installs the missing Debian packages, then configures and builds one build tree.
#   scripts/setup.sh [release|asan|fuzz|program]      (default: release)
# "program" installs only what building and running the program needs and builds the
# program alone, in build/program; the other kinds install everything the tests need too.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}

lists=("$root/scripts/packages-build.txt")
[[ $kind == program ]] || lists+=("$root/scripts/packages.txt")
missing=()
while read -r pkg; do
    [[ -z $pkg || $pkg == \#* ]] && continue
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < <(cat "${lists[@]}")
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    [[ $(id -u) -ne 0 ]] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

case $kind in
    release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++) ;;
    asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DVANTRY_SANITIZE=ON
                   -DVANTRY_BENCH=OFF) ;;
    fuzz)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DVANTRY_FUZZ=ON) ;;
    program) args=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=g++ -DVANTRY_TESTS=OFF
                   -DVANTRY_BENCH=OFF) ;;
    *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
build="$root/build/$kind"
cmake -S "$root" -B "$build" -G Ninja "${args[@]}" >/dev/null
if [[ $kind == fuzz ]]; then
    # A fuzz build needs only the fuzz targets and what they link.
    mapfile -t targets < <(cmake --build "$build" --target help |
                           sed -n 's/^\(fuzz_[a-z_0-9]*\):.*/\1/p' | grep -v autogen)
    cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
elif [[ $kind == program ]]; then
    cmake --build "$build" -j "$(nproc)" --target vantry-calendar
else
    cmake --build "$build" -j "$(nproc)"
fi
