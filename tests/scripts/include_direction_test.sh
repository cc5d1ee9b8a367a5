#!/usr/bin/env bash
# The include-direction check on small trees of its own: it passes a tree whose includes
# point down, and fails each kind of include against the layers.
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# tree NAME "file:included header" ...: a tree whose files hold the given includes.
tree() {
    local root=$work/$1
    shift
    mkdir -p "$root"
    for entry in "$@"; do
        mkdir -p "$root/$(dirname "${entry%%:*}")"
        echo "#include \"${entry#*:}\"" >>"$root/${entry%%:*}"
    done
    echo "$root"
}
expect() {
    local want=$1 root=$2 got=0
    "$check" "$root" >"$work/out" 2>&1 || got=1
    if [[ $got != "$want" ]]; then
        echo "expected exit $want for $root, got $got:" >&2
        cat "$work/out" >&2
        exit 1
    fi
}

expect 0 "$(tree down app/a.cpp:calendar/b.h calendar/b.cpp:widgets/c.h widgets/c.cpp:core/d.h \
    core/d.cpp:text/e.h desktop/f.cpp:widgets/c.h options/g.cpp:pictures/h.h)"
expect 1 "$(tree widget_to_desktop widgets/c.cpp:desktop/f.h)"
expect 1 "$(tree core_to_widgets core/d.cpp:widgets/c.h)"
expect 1 "$(tree text_to_store text/e.cpp:store/s.h)"
expect 1 "$(tree feature_to_app calendar/b.cpp:app/a.h)"
expect 1 "$(tree feature_to_feature about/x.cpp:calendar/b.h)"
expect 1 "$(tree unknown_folder core/d.cpp:platform/old.h)"
echo "include direction check: all cases as expected"
