#!/usr/bin/env bash
# --notify-at-login on writes an XDG autostart entry, $XDG_CONFIG_HOME/autostart/
# vantry-calendar-today.desktop (~/.config by default), that runs this executable by its full
# path with --notify-today, quoted as desktop entries quote it; off removes it, and removing
# none is no failure. Each says on stdout what it did. The entry passes desktop-file-validate,
# GLib reads the program's path back from it, and launched by GLib as a session would, it
# sends the day's message to the notification server on the test's own bus.
#   notify_at_login.sh PROGRAM SCREENSHOT_DIR
E2E_NO_DISPLAY=1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/private_bus.sh"
e2e_setup "$@"
readonly PYTHON=/usr/bin/python3 # Debian's, with python3-gi and python3-dbusmock
for tool in desktop-file-validate gio dbus-daemon dbus-send; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is missing (see scripts/packages.txt)"
done

# The program in a folder whose name holds every character the quoting has to get right.
folder="$E2E_TMP/my \"apps\" it's \$HOME \`x\` a\\b ~;#(*)"
mkdir "$folder"
cp "$APP_DIR/vantry-calendar" "$folder/"
program=$folder/vantry-calendar
printf '[DATES]\r\n%s=Today'"'"'s own\r\n' "$(date +%m%d)" >"$folder/VCalend.INI"
folder_before=$(cd "$folder" && find . -printf '%p %s %m %T@\n' | sort && sha256sum VCalend.INI)

export XDG_CONFIG_HOME=$E2E_TMP/config
entry=$XDG_CONFIG_HOME/autostart/vantry-calendar-today.desktop

# at_login on|off: sets STATUS, OUT and ERR.
at_login() {
    STATUS=0
    (cd "$E2E_TMP" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        timeout 10 "$program" --notify-at-login "$1") >"$E2E_TMP/out" 2>"$E2E_TMP/err" || STATUS=$?
    OUT=$(cat "$E2E_TMP/out")
    ERR=$(cat "$E2E_TMP/err")
}
expect_done() {
    [[ $STATUS == 0 && -z $ERR ]] || e2e_fail "$1: status $STATUS, reported [$ERR]"
    [[ $OUT == "$2" ]] || e2e_fail "$1: printed [$OUT], expected [$2]"
}

# The command line GLib takes from the entry, split into arguments as GLib splits it.
entry_arguments() {
    "$PYTHON" - "$1" <<'PY'
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib
info = Gio.DesktopAppInfo.new_from_filename(sys.argv[1])
if info is None:
    sys.exit("GLib cannot read the entry")
ok, argv = GLib.shell_parse_argv(info.get_commandline())
print("\n".join(argv))
PY
}

at_login on
expect_done "on" "Wrote $entry: at login it runs $program --notify-today"
[[ -f $entry ]] || e2e_fail "on: no entry at $entry"
[[ $(stat -c %a "$XDG_CONFIG_HOME") == 700 && $(stat -c %a "$XDG_CONFIG_HOME/autostart") == 700 ]] ||
    e2e_fail "on: the folders made are not private"
desktop-file-validate "$entry" >"$E2E_TMP/validate" 2>&1 ||
    e2e_fail "the entry is not valid:"$'\n'"$(cat "$E2E_TMP/validate")"$'\n'"$(cat "$entry")"
[[ ! -s $E2E_TMP/validate ]] || e2e_fail "desktop-file-validate warns:"$'\n'"$(cat "$E2E_TMP/validate")"
arguments=$(entry_arguments "$entry") || e2e_fail "GLib cannot read the entry: $arguments"
[[ $arguments == "$program"$'\n'"--notify-today" ]] ||
    e2e_fail "GLib reads the entry as:"$'\n'"$arguments"$'\n'"from:"$'\n'"$(cat "$entry")"
grep -qxF 'TryExec='"${program//\\/\\\\}" "$entry" || e2e_fail "the entry names no TryExec: $(cat "$entry")"
e2e_log "on: a valid entry that runs the program by its path"

# Launched as a session launches it, the entry notifies the server on the test's bus.
start_private_bus
export DBUS_SESSION_BUS_ADDRESS=$BUS
"$PYTHON" -m dbusmock --template notification_daemon -l "$E2E_TMP/server-calls.log" \
    >"$E2E_TMP/server.log" 2>&1 &
e2e_stop_at_exit $!
server_owns_name() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
        grep -q 'boolean true'
}
wait_until 15 server_owns_name || e2e_fail "the notification server did not start: $(cat "$E2E_TMP/server.log")"
(cd "$E2E_TMP" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    timeout 10 gio launch "$entry") >"$E2E_TMP/launch.log" 2>&1 ||
    e2e_fail "gio could not launch the entry: $(cat "$E2E_TMP/launch.log")"
notified() {
    grep -qF "Notify \"Vantry Calendar\" 0 \"vantry-calendar\" \"$(LC_ALL=C date +'%A %-d %B %Y')\" \"Today's own\"" \
        "$E2E_TMP/server-calls.log"
}
wait_until 15 notified || e2e_fail "the launched entry sent no notification: $(cat "$E2E_TMP/server-calls.log" 2>/dev/null)"
e2e_log "launched by GLib, the entry sent the day's message"

# On again replaces the entry, leaving nothing beside it.
echo 'edited by hand' >>"$entry"
at_login on
expect_done "on again" "Wrote $entry: at login it runs $program --notify-today"
! grep -q 'edited by hand' "$entry" || e2e_fail "on again: the old entry was kept"
[[ $(ls -A "$XDG_CONFIG_HOME/autostart") == vantry-calendar-today.desktop ]] ||
    e2e_fail "on again: the autostart folder holds $(ls -A "$XDG_CONFIG_HOME/autostart")"

at_login off
expect_done "off" "Removed $entry: nothing runs at login any more"
[[ ! -e $entry ]] || e2e_fail "off: the entry is still there"
at_login off
expect_done "off when absent" "No autostart entry at $entry: nothing to remove"
e2e_log "off: removed, and absent is no failure"

# Without XDG_CONFIG_HOME the entry goes under the home's .config.
unset XDG_CONFIG_HOME
entry=$HOME/.config/autostart/vantry-calendar-today.desktop
at_login on
expect_done "on in the home" "Wrote $entry: at login it runs $program --notify-today"
[[ -f $entry ]] || e2e_fail "on in the home: no entry at $entry"
at_login off
expect_done "off in the home" "Removed $entry: nothing runs at login any more"

# A directory where the entry goes stops root as well: both commands fail with status 4.
mkdir -p "$entry"
for command in on off; do
    at_login "$command"
    [[ $STATUS == 4 && -z $OUT && $ERR == "vantry-calendar: cannot "*"$entry"* ]] ||
        e2e_fail "$command over a directory: status $STATUS, printed [$OUT], reported [$ERR]"
done
[[ -d $entry ]] || e2e_fail "the directory standing in the way was removed"
rmdir "$entry"
e2e_log "a directory in the way: status 4"

# A '%' in the program's path: GLib would not find the program the entry names, so none is
# written.
mkdir "$E2E_TMP/100%"
cp "$APP_DIR/vantry-calendar" "$E2E_TMP/100%/"
status=0
(cd "$E2E_TMP" && env -u DISPLAY "$E2E_TMP/100%/vantry-calendar" --notify-at-login on) \
    >"$E2E_TMP/out" 2>"$E2E_TMP/err" || status=$?
[[ $status == 4 ]] || e2e_fail "a '%' in the path: status $status"
[[ $(cat "$E2E_TMP/err") == "vantry-calendar: cannot name this program in an autostart entry: its path holds a '%'"* ]] ||
    e2e_fail "a '%' in the path: reported [$(cat "$E2E_TMP/err")]"
[[ ! -e $entry ]] || e2e_fail "a '%' in the path: an entry was written"

[[ $(cd "$folder" && find . -printf '%p %s %m %T@\n' | sort && sha256sum VCalend.INI) == "$folder_before" ]] ||
    e2e_fail "the program's folder changed"
echo "PASS"
