# A session bus of the test's own, from which nothing can be started: the only services on it
# are those the test runs. Source after lib.sh; start_private_bus sets BUS to its address and
# stops the daemon when the test ends.
start_private_bus() {
    command -v dbus-daemon >/dev/null || e2e_fail "dbus-daemon is missing (package dbus)"
    mkdir "$E2E_TMP/bus"
    cat >"$E2E_TMP/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$E2E_TMP/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    dbus-daemon --config-file="$E2E_TMP/bus.conf" --nofork --print-address=3 \
        3>"$E2E_TMP/bus-address" 2>"$E2E_TMP/bus.log" &
    e2e_stop_at_exit $!
    wait_until 10 test -s "$E2E_TMP/bus-address" ||
        e2e_fail "the bus did not start: $(cat "$E2E_TMP/bus.log")"
    BUS=$(head -n1 "$E2E_TMP/bus-address")
}
