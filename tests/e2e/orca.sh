# Helpers for the end-to-end tests that hear the program through the Orca screen reader:
# Orca on the test's display under a window manager, in the test's private D-Bus session
# with its accessibility bus, speaking through a speech-dispatcher of the test's own whose
# only output module writes every spoken text to a file, one line for each. Source after
# lib.sh, atspi.sh and window_manager.sh; call atspi_session "$@" and e2e_setup "$@", then
# start_orca. Orca and speech-dispatcher are stopped, by their process ids, at the end.

ORCA_PID=
SPEECHD_PID=
SPOKEN=

orca_cleanup() {
    local status=$?
    local pid
    for pid in "$ORCA_PID" "$SPEECHD_PID"; do
        if [[ -n $pid ]]; then
            kill -TERM "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    (exit "$status")
    window_manager_cleanup
}

start_orca() {
    local tool
    for tool in orca speech-dispatcher spd-say; do
        command -v "$tool" >/dev/null || e2e_fail "$tool is missing (see scripts/packages.txt)"
    done
    [[ -x /usr/lib/speech-dispatcher-modules/sd_generic ]] ||
        e2e_fail "speech-dispatcher's generic module is missing (package speech-dispatcher)"
    start_window_manager
    trap orca_cleanup EXIT

    local speech=$E2E_TMP/speech
    mkdir -p "$speech/config/modules" "$speech/logs" "$E2E_TMP/orca"
    SPOKEN=$E2E_TMP/spoken.txt
    : >"$SPOKEN"
    # The generic module opens an audio output it never uses; libao's opens without a
    # sound server.
    cat >"$speech/config/speechd.conf" <<EOF_CONF
LogLevel 3
LogDir "$speech/logs"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
AudioOutputMethod "libao"
EOF_CONF
    # The module runs this for every text: speech-dispatcher puts the text, quoted for the
    # shell, in place of $DATA.
    cat >"$speech/config/modules/file.conf" <<EOF_MODULE
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >>$SPOKEN"
AddVoice "en" "MALE1" "default"
GenericLanguage "en" "en" "utf-8"
EOF_MODULE
    speech-dispatcher --run-single --timeout 0 --communication-method unix_socket \
        --socket-path "$speech/socket" --pid-file "$speech/pid" --config-dir "$speech/config" \
        --log-dir "$speech/logs" >"$speech/out.log" 2>&1 &
    SPEECHD_PID=$!
    export SPEECHD_ADDRESS=unix_socket:$speech/socket
    wait_until 15 timeout 5 spd-say -w 'speech check' 2>/dev/null ||
        e2e_fail "speech-dispatcher did not answer: $(cat "$speech/out.log")"
    wait_until 10 grep -q 'speech check' "$SPOKEN" ||
        e2e_fail "speech-dispatcher's output module wrote nothing"

    : >"$SPOKEN"
    # Preferences of its own, and the debug log that tells what Orca saw.
    orca --replace --user-prefs "$E2E_TMP/orca" --debug-file "$E2E_TMP/orca-debug.log" \
        >"$E2E_TMP/orca.log" 2>&1 &
    ORCA_PID=$!
    wait_until 30 grep -q 'Screen reader on' "$SPOKEN" ||
        e2e_fail "Orca did not start: $(tail -n 20 "$E2E_TMP/orca.log")"
    e2e_log "Orca speaks through speech-dispatcher (pids $ORCA_PID, $SPEECHD_PID)"
}

# speech_settled: nothing was spoken for the last 0.8 s, after something was.
speech_settled() {
    [[ -s $SPOKEN ]] || return 1
    local size=$(stat -c %s "$SPOKEN")
    sleep 0.8
    [[ $(stat -c %s "$SPOKEN") == "$size" ]]
}

# hear COMMAND...: runs COMMAND (keys, a click) and sets HEARD to what Orca said after it,
# its texts joined by " | ", once the speech has settled (or after 6 s of silence).
HEARD=
hear() {
    : >"$SPOKEN"
    "$@"
    wait_until 6 speech_settled || true
    HEARD=$(paste -sd'|' "$SPOKEN" | sed 's/|/ | /g')
    e2e_log "heard: $HEARD"
}

# press_keys KEY...: the keys, to whichever window has the focus.
# Bounded, so that a key xdotool cannot deliver ends in the test's own failure, not a hang
# that its watchdog (a signal handled between commands) cannot break.
press_keys() {
    timeout 10 xdotool key --delay 60 "$@"
}
