#!/usr/bin/env bash
# One running copy per folder of files: a copy started on the same files, by any path to
# them, brings the running copy's window to the front and ends at once with status 0,
# touching no file; a copy on other files runs beside it; a copy that was killed leaves
# nothing that keeps the next one from starting; and a running copy that does not answer
# (stopped) is named in a box by every later start, which then ends with status 1.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

printf 'first notes' >"$(notes_file)"
printf '[SETTINGS]\r\nShowPictures=0\r\n' >"$(settings_file)"
snapshot() { for f in "$APP_DIR"/*; do echo "$f $(sha256sum <"$f")"; done; }
top_level_order() { xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'; }
# stacked_above A B: window A lies above window B (xwininfo lists the top one first).
stacked_above() {
    local a b order
    a=$(printf '0x%x' "$1")
    b=$(printf '0x%x' "$2")
    order=$(top_level_order | grep -nxE "$a|$b" | cut -d: -f2 | tr '\n' ' ')
    [[ $order == "$a $b " ]]
}

start_program
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND
click "$window" "$NOTES_X" "$NOTES_Y"
type_text "$window" " typed"
# Another window over the program's, holding the focus.
xmessage -geometry 500x320+270+150 "covering" &
COVER_PID=$!
trap 'kill $COVER_PID 2>/dev/null || true; e2e_cleanup' EXIT
wait_window '^xmessage$' 10 || e2e_fail "the covering window did not appear"
cover=$FOUND
focus "$cover"
stacked_above "$cover" "$window" || e2e_fail "the covering window is not on top"
before=$(snapshot)
first_pid=$PROGRAM_PID

e2e_log "a second copy on the same files"
(cd "$E2E_TMP" && exec "$APP_DIR/vantry-calendar") >"$E2E_TMP/second.log" 2>&1 &
second=$!
wait_until 10 process_ended "$second" || e2e_fail "the second copy still runs"
status=0
wait "$second" || status=$?
[[ $status == 0 ]] || e2e_fail "the second copy ended with status $status: $(cat "$E2E_TMP/second.log")"
[[ $(snapshot) == "$before" ]] || e2e_fail "the second copy changed the files"
wait_until 5 stacked_above "$window" "$cover" || e2e_fail "the running copy did not come to the front"
# The focus is not checked: without a window manager the X server ignores a focus request
# older than the focus change xdotool made, and with one it is the manager's decision.
[[ $(main_windows | wc -l) == 1 ]] || e2e_fail "more than one main window: $(main_windows)"
expect_program_running

e2e_log "a copy through a bind mount of the folder is a copy on the same files"
mounted=$E2E_TMP/mounted
mkdir "$mounted"
if unshare -m --propagation private mount --bind "$APP_DIR" "$mounted" 2>/dev/null; then
    focus "$cover"
    xdotool windowraise "$cover"
    wait_until 5 stacked_above "$cover" "$window" || e2e_fail "the covering window is not on top"
    # The mount exists only in the second copy's own mount namespace, and goes with it.
    (cd "$E2E_TMP" && exec unshare -m --propagation private sh -c \
        'mount --bind "$1" "$2" && exec "$2/vantry-calendar"' sh "$APP_DIR" "$mounted") \
        >"$E2E_TMP/mounted.log" 2>&1 &
    second=$!
    wait_until 10 process_ended "$second" || e2e_fail "a copy through a bind mount still runs"
    status=0
    wait "$second" || status=$?
    [[ $status == 0 ]] ||
        e2e_fail "the copy through a bind mount ended with status $status: $(cat "$E2E_TMP/mounted.log")"
    [[ $(snapshot) == "$before" ]] || e2e_fail "the copy through a bind mount changed the files"
    wait_until 5 stacked_above "$window" "$cover" || e2e_fail "the running copy did not come to the front"
else
    e2e_log "(bind mounts cannot be made here: not tried)"
fi

e2e_log "a stopped copy: each later start names it in a box and ends"
error_boxes() { visible_windows '^Error$'; }
kill -STOP "$first_pid"
(cd "$E2E_TMP" && exec "$APP_DIR/vantry-calendar") >"$E2E_TMP/stopped.log" 2>&1 &
second=$!
wait_for 10 error_boxes || e2e_fail "no box told that the running copy does not answer: $(cat "$E2E_TMP/stopped.log")"
box=$FOUND
grep -qF "already runs on the files in $APP_DIR/ (process $first_pid) and does not answer." \
    "$E2E_TMP/stopped.log" || e2e_fail "the box's text: $(cat "$E2E_TMP/stopped.log")"
keys "$box" Return
wait_until 10 process_ended "$second" || e2e_fail "the start did not end after its box"
status=0
wait "$second" || status=$?
[[ $status == 1 ]] || e2e_fail "the start that met a stopped copy ended with status $status"
# More starts together than the stopped copy's queue of connections holds: each says so.
later=()
for i in 1 2 3 4 5 6 7; do
    (cd "$E2E_TMP" && exec "$APP_DIR/vantry-calendar") >"$E2E_TMP/stopped-$i.log" 2>&1 &
    later+=($!)
done
boxes_shown() { (($(error_boxes | wc -l) == ${#later[@]})) && echo yes; }
wait_for 15 boxes_shown || e2e_fail "$(error_boxes | wc -l) boxes for ${#later[@]} starts beside a stopped copy"
for box in $(error_boxes); do
    keys "$box" Return
done
for i in "${!later[@]}"; do
    wait_until 10 process_ended "${later[$i]}" || e2e_fail "a start beside a stopped copy did not end"
    status=0
    wait "${later[$i]}" || status=$?
    [[ $status == 1 ]] || e2e_fail "a start beside a stopped copy ended with status $status"
    grep -qF "(process $first_pid) and does not answer." "$E2E_TMP/stopped-$((i + 1)).log" ||
        e2e_fail "a start beside a stopped copy said: $(cat "$E2E_TMP/stopped-$((i + 1)).log")"
done
[[ $(main_windows | wc -l) == 1 ]] || e2e_fail "more than one main window: $(main_windows)"
[[ $(snapshot) == "$before" ]] || e2e_fail "the starts beside a stopped copy changed the files"
kill -CONT "$first_pid"
(cd "$E2E_TMP" && exec "$APP_DIR/vantry-calendar") >"$E2E_TMP/second.log" 2>&1 &
second=$!
wait_until 10 process_ended "$second" || e2e_fail "the copy going on again did not answer"
status=0
wait "$second" || status=$?
[[ $status == 0 ]] || e2e_fail "beside the copy going on again, a start ended with status $status"
expect_program_running

e2e_log "a copy on other files runs beside it"
mkdir "$E2E_TMP/other"
cp "$APP_DIR/vantry-calendar" "$E2E_TMP/other/"
(cd "$E2E_TMP" && exec "$E2E_TMP/other/vantry-calendar") >"$E2E_TMP/other.log" 2>&1 &
other=$!
sleep 2
process_ended "$other" && e2e_fail "the copy on other files did not keep running"
kill -TERM "$other"
wait "$other" || e2e_fail "the copy on other files ended badly"
[[ -f $E2E_TMP/other/VCal01.DAT ]] || e2e_fail "the copy on other files saved nothing"

close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(notes_file)" 'first notes typed'

e2e_log "a killed copy does not keep the next one from starting"
start_program
wait_main_window 20 || e2e_fail "the main window did not appear"
kill -KILL "$PROGRAM_PID"
wait_program_exit 5
start_program
wait_main_window 20 || e2e_fail "after a killed copy, the next one did not start"
close_by_door "$FOUND"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"

e2e_log "two copies started at the same moment: one stays"
pids=()
for _ in 1 2 3; do
    (cd "$E2E_TMP" && exec "$APP_DIR/vantry-calendar") >>"$E2E_TMP/together.log" 2>&1 &
    pids+=($!)
done
sleep 3
running=()
for pid in "${pids[@]}"; do
    if process_ended "$pid"; then
        status=0
        wait "$pid" || status=$?
        [[ $status == 0 ]] || e2e_fail "a copy that gave way ended with status $status"
    else
        running+=("$pid")
    fi
done
((${#running[@]} == 1)) || e2e_fail "${#running[@]} of 3 copies started together kept running"
[[ $(main_windows | wc -l) == 1 ]] || e2e_fail "more than one main window: $(main_windows)"
PROGRAM_PID=${running[0]}
close_by_door "$(main_windows)"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"

e2e_log "while the running copy shows today's message, that box comes to the front"
printf '[SETTINGS]\r\nShowPictures=0\r\n[DATES]\r\n0305=Dentist at nine\r\n' >"$(settings_file)"
start_program '2024-03-05 10:00:00'
wait_window '^Information$' 20 || e2e_fail "today's message box did not appear"
reminder=$FOUND
focus "$cover"
xdotool windowraise "$cover"
wait_until 5 stacked_above "$cover" "$reminder" || e2e_fail "the covering window is not on top"
before=$(snapshot)
(cd "$E2E_TMP" && exec "$APP_DIR/vantry-calendar") >"$E2E_TMP/second.log" 2>&1 &
second=$!
wait_until 10 process_ended "$second" || e2e_fail "the second copy still runs"
status=0
wait "$second" || status=$?
[[ $status == 0 ]] || e2e_fail "the second copy ended with status $status"
wait_until 5 stacked_above "$reminder" "$cover" || e2e_fail "the message box did not come to the front"
[[ -z $(main_windows) ]] || e2e_fail "the main window showed before the message box was closed"
[[ $(snapshot) == "$before" ]] || e2e_fail "the second copy changed the files"
keys "$reminder" Return
wait_main_window 10 || e2e_fail "the main window did not follow the message box"
close_by_door "$FOUND"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
echo "PASS"
