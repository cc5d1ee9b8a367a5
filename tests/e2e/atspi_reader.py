#!/usr/bin/python3
"""A small screen reader for the tests: reads the program's accessibility tree over the
AT-SPI bus, or listens to its events, as Orca would.

  atspi_reader.py tree APP [WINDOW]   prints every object, one line each:
                                      depth, role, name, description and states
  atspi_reader.py listen APP FILE     appends one line per event to FILE until killed:
                                      "<event> <role> <name> | <description>"
  atspi_reader.py review APP FILE     listens the same way and, as a screen reader does when
                                      a window opens, reads the whole of each window that
                                      becomes active
  atspi_reader.py edit APP WINDOW NAME CALL [ARG...]
                                      calls the text-editing interface of the text object
                                      named NAME (the first editable one when NAME is
                                      empty) in the window WINDOW, as dictation tools and
                                      on-screen keyboards do, and prints its text after:
                                      CALL is one of "set TEXT", "insert POSITION TEXT",
                                      "delete START END", "paste POSITION" and "read"
APP is the application's name on the bus ("Vantry Calendar").
"""
import sys
import time

import pyatspi

STATES = {
    pyatspi.STATE_FOCUSED: "focused",
    pyatspi.STATE_SELECTED: "selected",
    pyatspi.STATE_FOCUSABLE: "focusable",
}


def find_app(name, timeout=15):
    deadline = time.time() + timeout
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit("no application %r on the accessibility bus" % name)


def states_of(obj):
    state = obj.getState()
    return ",".join(word for code, word in STATES.items() if state.contains(code))


def describe(obj):
    try:
        return "%s|%s|%s|%s" % (obj.getRoleName(), obj.name, obj.description, states_of(obj))
    except Exception as error:  # an object gone while it is read
        return "gone|%s||" % error


def tree(obj, depth, out):
    out.write("%d|%s\n" % (depth, describe(obj)))
    try:
        role = obj.getRoleName()
        count = obj.childCount
    except Exception:
        return
    # A drop-down list's entries are its items; the reader reads its value instead.
    if role == "combo box":
        return
    for i in range(count):
        child = obj.getChildAtIndex(i)
        if child is not None:
            tree(child, depth + 1, out)


def find_text(obj, name, depth=0):
    """The first editable text object below obj with that name (any name when empty)."""
    try:
        if obj.getState().contains(pyatspi.STATE_EDITABLE) and obj.getRoleName() == "text" \
                and (not name or obj.name == name):
            return obj
        count = obj.childCount
    except Exception:
        return None
    for i in range(count if depth < 12 else 0):
        child = obj.getChildAtIndex(i)
        if child is not None:
            found = find_text(child, name, depth + 1)
            if found is not None:
                return found
    return None


def edit(app, window, name, call, args):
    target = None
    for i in range(app.childCount):
        top = app.getChildAtIndex(i)
        if top is not None and top.name == window:
            target = find_text(top, name)
            if target is not None:
                break
    if target is None:
        sys.exit("no editable text %r in the window %r" % (name, window))
    editable = target.queryEditableText()
    if call == "set":
        editable.setTextContents(args[0])
    elif call == "insert":
        editable.insertText(int(args[0]), args[1], len(args[1]))
    elif call == "delete":
        editable.deleteText(int(args[0]), int(args[1]))
    elif call == "paste":
        editable.pasteText(int(args[0]))
    elif call != "read":
        sys.exit("unknown call %r" % call)
    text = target.queryText()
    sys.stdout.write(text.getText(0, -1) + "\n")


def main():
    command, app_name = sys.argv[1], sys.argv[2]
    app = find_app(app_name)
    if command == "edit":
        edit(app, sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6:])
        return
    if command == "tree":
        window = sys.argv[3] if len(sys.argv) > 3 else None
        for i in range(app.childCount):
            top = app.getChildAtIndex(i)
            if top is not None and (window is None or top.name == window):
                tree(top, 0, sys.stdout)
        return
    if command in ("listen", "review"):
        out = open(sys.argv[3], "a", buffering=1)
        reviewing = command == "review"

        def review(window):
            count = [0]

            def visit(obj):
                count[0] += 1
                try:
                    obj.name
                    for i in range(obj.childCount):
                        child = obj.getChildAtIndex(i)
                        if child is not None:
                            visit(child)
                except Exception:
                    pass

            started = time.time()
            visit(window)
            out.write("reviewed %s: %d objects in %.3f s\n" % (window.name, count[0],
                                                              time.time() - started))

        def heard(event):
            source = event.source
            if source is None:
                return
            try:
                if source.getApplication().name != app_name:
                    return
            except Exception:
                return
            detail = ""
            if event.type.startswith("object:state-changed"):
                detail = " %d" % event.detail1
            out.write("%s%s %s\n" % (event.type, detail, describe(source)))
            if reviewing and event.type.startswith("window:activate"):
                review(source)

        for kind in ("focus:", "object:state-changed:focused", "object:state-changed:selected",
                     "object:property-change:accessible-name", "window:activate"):
            pyatspi.Registry.registerEventListener(heard, kind)
        out.write("listening\n")
        pyatspi.Registry.start()
        return
    sys.exit(__doc__)


if __name__ == "__main__":
    main()
