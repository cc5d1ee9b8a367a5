#!/usr/bin/env bash
# At every scale the program's windows lie wholly on the screen's work area, frame
# included, under a window manager: the main window, the start-up reminder, the message
# dialog, the options dialog and the About box, at scales 1, 1.25, 1.5 and 2.
#   windows_on_screen.sh PROGRAM SCREENSHOT_DIR WIDTHxHEIGHT
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/atspi.sh"
source "$(dirname "$0")/window_manager.sh"
E2E_SCREEN=${3:-}
[[ $E2E_SCREEN =~ ^[0-9]+x[0-9]+$ ]] || e2e_fail "usage: $0 PROGRAM SCREENSHOT_DIR WIDTHxHEIGHT"
E2E_LIMIT=150
# A session bus of the test's own: without one, Qt would start a session bus through
# dbus-launch that outlives the test.
atspi_session "$@"
e2e_setup "$@"
start_window_manager
read -r area_x area_y area_width area_height <<<"$(work_area)"
e2e_log "work area $area_x,$area_y ${area_width}x$area_height"

today='2026-11-06 10:00:00'
printf '[DATES]\r\n%s=Call Anna\r\n' "$(day_key "$today")" >"$(settings_file)"

failures=()
# expect_on_screen WHAT WINDOW: the window's frame lies on the work area.
expect_on_screen() {
    local what=$1 window=$2 x y width height
    # The window manager frames the window after mapping it; the program may move it then.
    sleep 0.5
    read -r x y width height <<<"$(frame_geometry "$window")"
    e2e_log "scale $scale: $what at $x,$y ${width}x$height"
    if ((x < area_x || y < area_y || x + width > area_x + area_width ||
        y + height > area_y + area_height)); then
        failures+=("scale $scale: $what at $x,$y ${width}x$height leaves the work area")
    fi
}

# activate WINDOW: the window manager gives the window the focus, as a click would.
activate() { xdotool windowactivate --sync "$1" 2>/dev/null || focus "$1"; }
press() {
    local window=$1
    shift
    activate "$window"
    xdotool key --delay 30 "$@"
    sleep 0.2
}

for scale in 1 1.25 1.5 2; do
    PROGRAM_PREFIX=(env "QT_SCALE_FACTOR=$scale")
    start_program "$today"
    wait_window '^Information$' 20 || e2e_fail "scale $scale: no reminder appeared"
    box=$FOUND
    expect_on_screen "the reminder" "$box"
    press "$box" Return
    wait_gone "$box" || e2e_fail "scale $scale: Enter did not close the reminder"
    wait_main_window 15 || e2e_fail "scale $scale: the main window did not appear"
    window=$FOUND
    expect_on_screen "the main window" "$window"

    press "$window" ctrl+m
    wait_window '^Calendar$' 10 || e2e_fail "scale $scale: Ctrl+M opened no message dialog"
    dialog=$FOUND
    expect_on_screen "the message dialog" "$dialog"
    press "$dialog" Escape
    wait_gone "$dialog" || e2e_fail "scale $scale: Esc did not close the message dialog"

    press "$window" ctrl+o
    wait_window '^Options$' 10 || e2e_fail "scale $scale: Ctrl+O opened no options dialog"
    dialog=$FOUND
    expect_on_screen "the options dialog" "$dialog"
    press "$dialog" Escape
    wait_gone "$dialog" || e2e_fail "scale $scale: Esc did not close the options dialog"

    press "$window" F1
    wait_window '^About$' 10 || e2e_fail "scale $scale: F1 opened no About box"
    dialog=$FOUND
    expect_on_screen "the About box" "$dialog"
    press "$dialog" alt+o
    wait_gone "$dialog" || e2e_fail "scale $scale: Alt+O did not close the About box"

    press "$window" ctrl+q
    wait_program_exit 15
    [[ $PROGRAM_STATUS == 0 ]] || e2e_fail "scale $scale: exit status $PROGRAM_STATUS"
done
((${#failures[@]} == 0)) || e2e_fail "windows off the screen:$(printf '\n  %s' "${failures[@]}")"
echo "PASS"
