# A window manager for the end-to-end tests that need frames, focus and placement as on a
# desktop: openbox on the test's own display. Source after lib.sh; start_window_manager
# after e2e_setup. It is stopped, by its process id, when the test ends.

WM_PID=

window_manager_cleanup() {
    local status=$?
    if [[ -n $WM_PID ]]; then
        kill -TERM "$WM_PID" 2>/dev/null || true
        wait "$WM_PID" 2>/dev/null || true
    fi
    (exit "$status")
    e2e_cleanup
}

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

start_window_manager() {
    command -v openbox >/dev/null || e2e_fail "openbox is missing (see scripts/packages.txt)"
    trap window_manager_cleanup EXIT
    openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    WM_PID=$!
    wait_until 15 wm_running || e2e_fail "openbox did not start: $(cat "$E2E_TMP/openbox.log")"
    e2e_log "openbox manages the display (pid $WM_PID)"
}

# frame_geometry WINDOW: the window with the frame the window manager drew around it, as
# "X Y WIDTH HEIGHT" in screen pixels.
frame_geometry() {
    local info x y width height extents left right top bottom
    info=$(xwininfo -id "$1")
    x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    width=$(sed -n 's/^ *Width: *//p' <<<"$info")
    height=$(sed -n 's/^ *Height: *//p' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
    echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}

# work_area: the screen's area that windows may take, as "X Y WIDTH HEIGHT".
work_area() {
    xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | cut -d, -f1-4 | tr -d ' ' | tr , ' '
}
