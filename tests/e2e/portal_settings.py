#!/usr/bin/python3
"""A stand-in for the desktop portal's Settings interface on the session bus, as GNOME's
portal answers it with the dark preference: org.freedesktop.appearance color-scheme is 1.
Prints "ready" once it owns its name and serves until it is ended.
   portal_settings.py"""
import sys

from gi.repository import Gio, GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.Settings">
    <method name="ReadAll">
      <arg type="as" name="namespaces" direction="in"/>
      <arg type="a{sa{sv}}" name="value" direction="out"/>
    </method>
    <method name="Read">
      <arg type="s" name="namespace" direction="in"/>
      <arg type="s" name="key" direction="in"/>
      <arg type="v" name="value" direction="out"/>
    </method>
    <signal name="SettingChanged">
      <arg type="s" name="namespace"/>
      <arg type="s" name="key"/>
      <arg type="v" name="value"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""
SETTINGS = {"org.freedesktop.appearance": {"color-scheme": GLib.Variant("u", 1)}}


def on_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "ReadAll":
        wanted = parameters.unpack()[0]
        chosen = {space: values for space, values in SETTINGS.items()
                  if not wanted or any(w in ("", space) or
                                       (w.endswith("*") and space.startswith(w[:-1]))
                                       for w in wanted)}
        invocation.return_value(GLib.Variant("(a{sa{sv}})", (chosen,)))
        return
    space, key = parameters.unpack()
    value = SETTINGS.get(space, {}).get(key)
    if value is None:
        invocation.return_dbus_error("org.freedesktop.portal.Error.NotFound",
                                     "Requested setting not found")
        return
    # Version 1 of the interface wraps the value in a second variant.
    invocation.return_value(GLib.Variant("(v)", (GLib.Variant("v", value),)))


def on_property(connection, sender, path, interface, name):
    return GLib.Variant("u", 1)


def main():
    loop = GLib.MainLoop()
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)

    def on_bus(connection, name):
        connection.register_object(PATH, node.interfaces[0], on_call, on_property, None)

    def on_name(connection, name):
        print("ready", flush=True)

    def on_lost(connection, name):
        print("could not own", name, file=sys.stderr, flush=True)
        loop.quit()

    Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, on_bus, on_name,
                     on_lost)
    loop.run()
    return 1


if __name__ == "__main__":
    sys.exit(main())
