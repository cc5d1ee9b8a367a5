# Helpers for the end-to-end tests that read the program as a screen reader does, over the
# AT-SPI accessibility bus. Source after lib.sh and call atspi_session "$@" before
# e2e_setup: the script then runs again inside a private D-Bus session of its own, whose
# accessibility bus is started on demand and ends with it.

ATSPI_READER=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/atspi_reader.py
ATSPI_APP='Vantry Calendar'
LISTENER_PID=

atspi_session() {
    if [[ -z ${VANTRY_ATSPI_SESSION:-} ]]; then
        command -v dbus-run-session >/dev/null || e2e_fail "dbus-run-session is missing (package dbus)"
        [[ -x /usr/libexec/at-spi-bus-launcher ]] ||
            e2e_fail "the accessibility bus is missing (package at-spi2-core)"
        # The system's own Python, which has the AT-SPI bindings (python3-pyatspi).
        /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
            e2e_fail "python3-pyatspi is missing (packages python3-pyatspi, gir1.2-atspi-2.0)"
        # The session's accessibility bus keeps its socket and caches under the runtime,
        # cache and home folders: private ones keep them off the machine and apart from
        # other tests' sessions.
        local session_home status=0
        session_home=$(mktemp -d "${TMPDIR:-/tmp}/vantry-atspi.XXXXXX")
        mkdir -m 700 "$session_home/runtime"
        VANTRY_ATSPI_SESSION=1 E2E_SESSION_BUS=1 HOME=$session_home XDG_RUNTIME_DIR=$session_home/runtime \
            XDG_CACHE_HOME=$session_home/.cache XDG_CONFIG_HOME=$session_home/.config \
            dbus-run-session -- bash "$0" "$@" 2> >(grep -v -e 'dbus-daemon' -e 'SpiRegistry' >&2) ||
            status=$?
        rm -rf "$session_home"
        exit "$status"
    fi
    # Qt joins the accessibility bus even though no screen reader announced itself.
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
}

# Stops the listener with everything else when the test ends.
atspi_cleanup() {
    local status=$?
    if [[ -n $LISTENER_PID ]]; then
        kill -TERM "$LISTENER_PID" 2>/dev/null || true
        wait "$LISTENER_PID" 2>/dev/null || true
    fi
    (exit "$status")
    e2e_cleanup
}

# atspi_tree [WINDOW]: prints the accessibility tree of the program's windows (or of one
# window by its caption), one object a line: depth|role|name|description|states.
atspi_tree() {
    timeout 30 /usr/bin/python3 "$ATSPI_READER" tree "$ATSPI_APP" "$@"
}

# atspi_listen FILE: records every focus, selection and name event of the program in FILE.
atspi_listen() {
    trap atspi_cleanup EXIT
    /usr/bin/python3 "$ATSPI_READER" listen "$ATSPI_APP" "$1" &
    LISTENER_PID=$!
    wait_until 15 grep -q '^listening' "$1" || e2e_fail "the accessibility listener did not start"
}

# heard FILE PATTERN [SECONDS]: waits until the listener has recorded a line matching the
# extended regular expression.
heard() {
    wait_until "${3:-10}" grep -Eq -- "$2" "$1"
}

# expect_line FILE PATTERN WHAT: fails unless a line of the file matches the pattern.
expect_line() {
    grep -Eq -- "$2" "$1" || e2e_fail "$3: no line matches [$2] in
$(sed 's/^/  /' "$1")"
}

# The object names of the program's code, none of which a reader may ever speak.
readonly OBJECT_NAMES='Form1|Panel1|Panel2|Panel3|panString|panTime|panDate|panCalendar|panPictures|CalCalendar|cmbYear|cmbMonth|txtNotes|btnAddDate|btnToday|btnAbout|btnOptions|btnRandomPicture|ExplorerButton1|imgImage|Label1|Label2|Label3|frmOptions|OKBtn|CancelBtn|Bevel1|Bevel2|txtScrollSpeed|btnDefault|chkShowNotes|chkShowPictures|lstPictures|btnAddPicture|btnRemovePicture|btnClearPictures|imgImagePreview|chkPicturePreviewStretch|optPicturePosition|frmInput|lblCaption|txtText|btnOK|btnCancel|btnRemove|AboutBox|ProgramIcon|ProductName|Version|Copyright|btnOk|btnSite|field|upButton|downButton'

# expect_named TREE_FILE WHAT: every object a user can reach has a name, and no name is an
# object name of the code.
expect_named() {
    local unnamed spoken
    unnamed=$(awk -F'|' '$5 ~ /focusable/ && $3 == "" && $2 != "table cell"' "$1")
    [[ -z $unnamed ]] || e2e_fail "$2: reachable objects without a name:
$unnamed"
    spoken=$(grep -E "^[0-9]+\|[^|]*\|($OBJECT_NAMES)\|" "$1" || true)
    [[ -z $spoken ]] || e2e_fail "$2: object names are spoken:
$spoken"
}
