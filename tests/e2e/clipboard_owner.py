#!/usr/bin/python3
"""Holds TEXT on the X clipboard, as an application the user copied from would, until it is
ended; prints "holding" once the clipboard is its own.

  clipboard_owner.py TEXT
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def main():
    clipboard = Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD)
    clipboard.set_text(sys.argv[1], -1)
    clipboard.store()
    GLib.idle_add(lambda: print("holding", flush=True) and False)
    Gtk.main()


if __name__ == "__main__":
    main()
