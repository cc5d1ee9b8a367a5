#!/usr/bin/env bash
# Another user on the machine (uid 65534) cannot disturb the running copy or a start: idle
# connections by the thousand on every way it can work out to the calendar leave it idle,
# with its descriptors free, answering clicks and saving the notes at the close; a name and
# a lock it takes first keep no start waiting.
source "$(dirname "$0")/lib.sh"
e2e_setup "$@"

ATTACKS=$(dirname "$0")/socket_attacks.py
command -v setpriv >/dev/null || e2e_fail "setpriv is missing (package util-linux)"
# The folder may be read by others, as a home folder often may; the runtime folder is the
# user's alone.
chmod 755 "$E2E_TMP" "$APP_DIR"
mkdir "$E2E_TMP/attacker"
chown "$NOBODY:$NOBODY" "$E2E_TMP/attacker"
printf 'first notes' >"$(notes_file)"
printf '[SETTINGS]\r\nShowPictures=0\r\n' >"$(settings_file)"

ATTACK_PID=
stop_attack() {
    [[ -n $ATTACK_PID ]] || return 0
    kill -TERM "$ATTACK_PID" 2>/dev/null || true
    wait "$ATTACK_PID" 2>/dev/null || true
    ATTACK_PID=
}
trap 'stop_attack; e2e_cleanup' EXIT
# attack MODE ARGUMENT...: runs socket_attacks.py as the other user and waits for its report.
attack() {
    local mode=$1
    shift
    rm -f "$E2E_TMP/attacker/report"
    setpriv --reuid=$NOBODY --regid=$NOBODY --clear-groups /usr/bin/python3 "$ATTACKS" "$mode" \
        "$APP_DIR" "$(id -u)" "$XDG_RUNTIME_DIR" "$@" "$E2E_TMP/attacker/report" &
    ATTACK_PID=$!
    wait_until 20 test -s "$E2E_TMP/attacker/report" || e2e_fail "the attack did not get going"
    e2e_log "the other user: $(cat "$E2E_TMP/attacker/report")"
}
# CPU time the program has used, in clock ticks (user and system, fields 14 and 15).
cpu_ticks() {
    local stat
    read -r stat <"/proc/$PROGRAM_PID/stat"
    stat=${stat##*) }
    read -r -a fields <<<"$stat"
    echo $((fields[11] + fields[12]))
}

# The descriptor limit of a usual desktop session.
PROGRAM_PREFIX=(prlimit --nofile=1024:1024)
start_program
wait_main_window 20 || e2e_fail "the main window did not appear"
window=$FOUND

e2e_log "idle connections past the descriptor limit, from another user"
attack flood 1100
before=$(cpu_ticks)
sleep 3
spent=$(($(cpu_ticks) - before))
e2e_log "the calendar used $spent clock ticks in 3 s"
((spent < 100)) || e2e_fail "the calendar kept busy while idle: $spent ticks in 3 s"
descriptors=$(find "/proc/$PROGRAM_PID/fd" -mindepth 1 | wc -l)
((descriptors < 200)) || e2e_fail "the calendar holds $descriptors descriptors"
click "$window" "$NOTES_X" "$NOTES_Y"
type_text "$window" " typed"
expect_program_running
stop_attack
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(notes_file)" 'first notes typed'
# It got nowhere near the calendar.
[[ $(cat "$E2E_TMP/attacker/report") == "connected 0 0" ]] ||
    e2e_fail "the other user reached the calendar: $(cat "$E2E_TMP/attacker/report")"

e2e_log "a name with a full queue and a lock on the folder, taken by another user first"
attack squat
started=$(e2e_now_ms)
start_program
wait_main_window 10 || e2e_fail "the start waited for the other user's name or lock"
e2e_log "the window came after $(($(e2e_now_ms) - started)) ms"
grep -q "another user" "$E2E_TMP/program.log" ||
    e2e_fail "the start did not say that another user locks the folder"
window=$FOUND
# And this user's own copies are still kept to one.
(cd "$E2E_TMP" && exec "$APP_DIR/vantry-calendar") >"$E2E_TMP/second.log" 2>&1 &
second=$!
wait_until 10 process_ended "$second" || e2e_fail "a second copy started beside the first"
status=0
wait "$second" || status=$?
[[ $status == 0 ]] || e2e_fail "the second copy ended with status $status: $(cat "$E2E_TMP/second.log")"
[[ $(main_windows | wc -l) == 1 ]] || e2e_fail "more than one main window: $(main_windows)"
click "$window" "$NOTES_X" "$NOTES_Y"
type_text "$window" " again"
close_by_door "$window"
[[ $PROGRAM_STATUS == 0 ]] || e2e_fail "exit status $PROGRAM_STATUS"
expect_bytes "$(notes_file)" 'first notes typed again'
stop_attack
echo "PASS"
