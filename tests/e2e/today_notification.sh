#!/usr/bin/env bash
# --notify-today sends the day's message to org.freedesktop.Notifications on the session bus:
# here a real notification server (python3-dbusmock's notification daemon template) on a bus
# of the test's own, whose log shows the call. The program's name and icon go with it; the
# summary names the day and the body is the message, escaped where the server reads markup.
# A day without a message sends nothing (status 1); no bus or no server is told on stderr with
# status 3, a server's refusal with status 4. No display is needed.
#   today_notification.sh PROGRAM SCREENSHOT_DIR
E2E_NO_DISPLAY=1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/private_bus.sh"
e2e_setup "$@"
readonly PYTHON=/usr/bin/python3 # Debian's, which python3-dbusmock installs into
"$PYTHON" -c 'import dbusmock' 2>/dev/null || e2e_fail "python3-dbusmock is missing (see scripts/packages.txt)"

file_as_root "$(settings_file)" 644 '[DATES]\r\n0229=Leap & <day>\r\n0103=Caf\xe9\r\n'
folder_before=$(cd "$APP_DIR" && find . -printf '%p %s %m %T@\n' | sort && sha256sum VCalend.INI)

# The only notification server on the test's own bus is the one the test runs.
start_private_bus

# notify ARGUMENTS...: runs the program on the test's bus (BUS; empty for none), with no
# display; sets STATUS and ERR. It runs on the real clock (under AddressSanitizer libfaketime
# can hang it at start): other days are asked for with --date.
PROGRAM_UNDER_TEST=$APP_DIR/vantry-calendar
notify() {
    STATUS=0
    (cd "$E2E_TMP" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        -u DBUS_SESSION_BUS_ADDRESS ${BUS:+DBUS_SESSION_BUS_ADDRESS=$BUS} LC_ALL=C.UTF-8 \
        timeout 20 "$PROGRAM_UNDER_TEST" --notify-today "$@") \
        >"$E2E_TMP/out" 2>"$E2E_TMP/err" || STATUS=$?
    ERR=$(cat "$E2E_TMP/err")
    [[ ! -s $E2E_TMP/out ]] || e2e_fail "--notify-today printed [$(cat "$E2E_TMP/out")]"
}

expect_status() {
    [[ $STATUS == "$1" ]] || e2e_fail "$2: status $STATUS, expected $1; stderr: $ERR"
}

server_owns_name() {
    DBUS_SESSION_BUS_ADDRESS=$BUS dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
        string:org.freedesktop.Notifications 2>/dev/null | grep -q 'boolean true'
}

SERVER_PID=
# start_server LOG [CAPABILITIES]: the notification server, logging each call to LOG.
start_server() {
    local parameters='{}'
    [[ -z ${2:-} ]] || parameters="{\"capabilities\": \"$2\"}"
    DBUS_SESSION_BUS_ADDRESS=$BUS "$PYTHON" -m dbusmock --template notification_daemon \
        -p "$parameters" -l "$1" >>"$E2E_TMP/server.log" 2>&1 &
    SERVER_PID=$!
    e2e_stop_at_exit "$SERVER_PID"
    wait_until 15 server_owns_name || e2e_fail "the notification server did not start: $(cat "$E2E_TMP/server.log")"
}
stop_server() {
    kill -TERM "$SERVER_PID"
    wait "$SERVER_PID" 2>/dev/null || true
    wait_until 10 eval '! server_owns_name' || e2e_fail "the notification server did not end"
}

# The Notify calls a server logged, one a line.
notify_calls() { grep -F ' Notify ' "$1" || true; }

# No session bus at all (and none to be found in the runtime folder or through X).
saved_bus=$BUS
BUS=
notify --date 2024-02-29
expect_status 3 "no session bus"
[[ $ERR == "vantry-calendar: no notification service to show the message: no session bus"* ]] ||
    e2e_fail "no session bus: reported [$ERR]"
BUS=$saved_bus

# A bus on which nothing owns the name nor can start a server for it.
notify --date 2024-02-29
expect_status 3 "no server"
[[ $ERR == "vantry-calendar: no notification service to show the message: "*ServiceUnknown* ]] ||
    e2e_fail "no server: reported [$ERR]"
e2e_log "without a bus and without a server: status 3"

# The server's default capabilities read the body as markup.
start_server "$E2E_TMP/markup.log"
notify --date 2024-02-29
expect_status 0 "a message"
[[ -z $ERR ]] || e2e_fail "a message: reported [$ERR]"
expected='Notify "Vantry Calendar" 0 "vantry-calendar" "Thursday 29 February 2024" "Leap &amp; &lt;day&gt;" [] {"desktop-entry": "vantry-calendar"} -1'
calls=$(notify_calls "$E2E_TMP/markup.log")
[[ $(wc -l <<<"$calls") == 1 && $calls == *" $expected" ]] ||
    e2e_fail "the server was told:"$'\n'"$calls"$'\n'"expected:"$'\n'"$expected"
grep -q ' GetCapabilities$' "$E2E_TMP/markup.log" || e2e_fail "the capabilities were not asked for"

notify --date 2025-01-03
expect_status 0 "another day"
[[ $(notify_calls "$E2E_TMP/markup.log" | tail -n1) == *'"Friday 3 January 2025" "Café"'* ]] ||
    e2e_fail "another day: the server was told $(notify_calls "$E2E_TMP/markup.log" | tail -n1)"

notify --date 2024-07-07
expect_status 1 "a day without a message"
[[ -z $ERR ]] || e2e_fail "a day without a message: reported [$ERR]"
[[ $(notify_calls "$E2E_TMP/markup.log" | wc -l) == 2 ]] || e2e_fail "a day without a message was sent"
notify --date 2023-02-29
expect_status 2 "a day that is not"
[[ $(notify_calls "$E2E_TMP/markup.log" | wc -l) == 2 ]] || e2e_fail "a day that is not was sent"

# Without --date the day is today: a copy of its own with a message under today's key alone.
mkdir "$E2E_TMP/today"
cp "$APP_DIR/vantry-calendar" "$E2E_TMP/today/"
printf '[DATES]\r\n%s=Today'"'"'s own\r\n' "$(date +%m%d)" >"$E2E_TMP/today/VCalend.INI"
PROGRAM_UNDER_TEST=$E2E_TMP/today/vantry-calendar
today_heading=$(LC_ALL=C date +'%A %-d %B %Y')
notify
expect_status 0 "today"
[[ $(notify_calls "$E2E_TMP/markup.log" | tail -n1) == *"\"$today_heading\" \"Today's own\""* ]] ||
    e2e_fail "today: the server was told $(notify_calls "$E2E_TMP/markup.log" | tail -n1)"
PROGRAM_UNDER_TEST=$APP_DIR/vantry-calendar
e2e_log "markup server: sent the message, nothing for a day without one"

# A server refusing the call.
DBUS_SESSION_BUS_ADDRESS=$BUS dbus-send --session --print-reply --dest=org.freedesktop.Notifications \
    /org/freedesktop/Notifications org.freedesktop.DBus.Mock.AddMethod \
    string:org.freedesktop.Notifications string:Notify 'string:susssasa{sv}i' string:u \
    'string:raise dbus.exceptions.DBusException("too many", name="org.freedesktop.Notifications.Error.Full")' \
    >/dev/null || e2e_fail "the server's Notify could not be replaced"
notify --date 2024-02-29
expect_status 4 "a refusal"
[[ $ERR == "vantry-calendar: the notification service refused the message: org.freedesktop.Notifications.Error.Full: too many" ]] ||
    e2e_fail "a refusal: reported [$ERR]"
stop_server
e2e_log "refused: status 4"

# A server that shows the body as plain text gets the message as written.
start_server "$E2E_TMP/plain.log" "body"
notify --date 2024-02-29
expect_status 0 "plain body"
calls=$(notify_calls "$E2E_TMP/plain.log")
[[ $calls == *'"Thursday 29 February 2024" "Leap & <day>" []'* ]] || e2e_fail "plain body: the server was told $calls"
stop_server

# A server that shows no body gets the message as the summary.
start_server "$E2E_TMP/summary.log" "icon-static"
notify --date 2024-02-29
expect_status 0 "summary only"
calls=$(notify_calls "$E2E_TMP/summary.log")
[[ $calls == *'"vantry-calendar" "Leap & <day>" "" []'* ]] || e2e_fail "summary only: the server was told $calls"
stop_server
e2e_log "plain and summary-only servers: the message as written"

[[ $(cd "$APP_DIR" && find . -printf '%p %s %m %T@\n' | sort && sha256sum VCalend.INI) == "$folder_before" ]] ||
    e2e_fail "the program's folder changed"
echo "PASS"
