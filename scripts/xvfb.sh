# An X server of one's own, for the tests, benchmarks and scripts that run the program under
# Xvfb. Source this file, then:
#
#   xvfb_start LOG [XVFB_OPTIONS...]
#
# starts Xvfb on a display number that no other server holds and sets XVFB_PID and
# XVFB_DISPLAY (":N"); it returns 1 when no server came up (LOG holds Xvfb's output). A
# number is taken only when neither its lock file nor its socket exists, and the server
# then takes the lock file itself: of two servers started on one number at the same moment,
# one gives up and another number is tried. (-displayfd takes no lock file, so servers
# started with it side by side can share a number.) Started with SIGUSR1 ignored, the server
# signals its parent, this shell, once it accepts connections; -noreset keeps it from
# resetting, and signalling again, whenever its last client leaves. The shell's USR1 trap
# stays set.

XVFB_PID=
XVFB_DISPLAY=
XVFB_READY=

# Whether a process has ended: gone from /proc (bash reaps its children by itself), or a
# zombie that is not reaped yet.
xvfb_process_ended() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
    stat=${stat##*) }
    [[ ${stat%% *} == Z ]]
}

xvfb_start() {
    local log=$1 display tries
    shift
    trap 'XVFB_READY=1' USR1
    for _ in 1 2 3 4 5 6 7 8; do
        display=$((100 + RANDOM % 900))
        [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]] && continue
        XVFB_READY=
        (
            trap '' USR1
            exec Xvfb ":$display" -nolisten tcp -noreset "$@"
        ) >"$log" 2>&1 &
        XVFB_PID=$!
        # Up to 10 s for the server to be ready, or to give up on a number taken meanwhile.
        for ((tries = 0; tries < 100; ++tries)); do
            [[ -z $XVFB_READY ]] || break
            xvfb_process_ended "$XVFB_PID" && break
            sleep 0.1
        done
        if [[ -n $XVFB_READY ]]; then
            XVFB_DISPLAY=:$display
            return 0
        fi
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    done
    return 1
}
