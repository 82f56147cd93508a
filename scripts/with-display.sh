# shellcheck shell=bash
# A virtual display for scripts that show windows: ./run, ./test and the X11 test. Source it,
# then:
#
#   start_display [--new]   Keeps a DISPLAY that answers; otherwise (and always with --new)
#                           starts Xvfb on a free display number, waits until it takes
#                           connections and exports DISPLAY.
#   start_window_manager    Starts openbox on DISPLAY and waits until it manages the screen;
#                           three tries, since it can lose a race with a server just started.
#                           Fails (with its log) when it does not come up.
#   stop_display            Stops what the two above started; call it from the script's EXIT
#                           trap.
#   stop_started_process PID
#                           Ends a process the script started: asked first, killed when it
#                           has not ended two seconds later.
#   program_window PID      Prints the id of the visible window titled "Vantrel" that process
#                           PID shows, waiting 30 seconds at most for it; fails when none shows.
#   describe_missing_window PID
#                           Tells (on standard error) what became of process PID when its window
#                           did not show: whether it still runs, the windows it has and their
#                           state, where its threads wait (with gdb, when installed).
#   ended_within SECONDS PID
#                           True when process PID has ended within SECONDS (it is not reaped:
#                           `wait` still gives its status).
#
# Needs Xvfb and xdpyinfo (x11-utils), xprop (x11-utils) and openbox for the window manager.

VANTREL_DISPLAY_WORK="" VANTREL_XVFB_PID="" VANTREL_WM_PID=""

display_log() { printf 'with-display: %s\n' "$*" >&2; }

display_answers() {
    [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

start_display() {
    if [ "${1:-}" != --new ] && display_answers; then
        return 0
    fi
    [ -n "$VANTREL_DISPLAY_WORK" ] || VANTREL_DISPLAY_WORK=$(mktemp -d)
    local work=$VANTREL_DISPLAY_WORK
    # Xvfb picks a free display number itself and writes it to the descriptor given.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
        >"$work/xvfb.log" 2>&1 &
    VANTREL_XVFB_PID=$!
    local _
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$VANTREL_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$work/display" ]; then
        display_log "the X server did not start:"
        cat "$work/xvfb.log" >&2
        return 1
    fi
    DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
    export DISPLAY
    # The server takes connections a moment after it has named its display.
    for _ in $(seq 100); do
        display_answers && return 0
        sleep 0.1
    done
    display_log "the X server on $DISPLAY does not answer:"
    cat "$work/xvfb.log" >&2
    return 1
}

window_manager_runs() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

start_window_manager() {
    [ -n "$VANTREL_DISPLAY_WORK" ] || VANTREL_DISPLAY_WORK=$(mktemp -d)
    local log="$VANTREL_DISPLAY_WORK/openbox.log" _try _
    for _try in 1 2 3; do
        openbox >"$log" 2>&1 &
        VANTREL_WM_PID=$!
        for _ in $(seq 100); do
            window_manager_runs && return 0
            kill -0 "$VANTREL_WM_PID" 2>/dev/null || break
            sleep 0.1
        done
        stop_started_process "$VANTREL_WM_PID"
        VANTREL_WM_PID=""
    done
    display_log "the window manager did not start:"
    cat "$log" >&2
    return 1
}

stop_started_process() {
    local pid=$1 _
    [ -n "$pid" ] || return 0
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 20); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
}

program_window() {
    timeout 30 xdotool search --sync --onlyvisible --pid "$1" --name '^Vantrel$' | head -n 1
}

# The state letter (R, S, D, Z...) in a /proc stat file; the name before it, in parentheses,
# may hold blanks ("Thread (pooled)"), so the letter is found after its closing one.
proc_state() {
    sed -n 's/^.*) \([A-Za-z]\) .*$/\1/p' "$1" 2>/dev/null
}

describe_missing_window() {
    local pid=$1 ids id task child
    # A process that has ended but is not yet reaped still answers kill -0; its state is Z.
    if ! kill -0 "$pid" 2>/dev/null || [ "$(proc_state "/proc/$pid/stat")" = Z ]; then
        display_log "process $pid has ended"
        return 0
    fi
    display_log "process $pid still runs; its windows:"
    ids=$(xdotool search --pid "$pid" 2>/dev/null)
    for id in $ids; do
        xwininfo -id "$id" 2>/dev/null | grep -E 'xwininfo:|Map State|Width|Height' >&2
    done
    [ -n "$ids" ] || display_log "(none)"
    for task in /proc/"$pid"/task/*; do
        display_log "thread ${task##*/}: $(proc_state "$task/stat") $(cat "$task/wchan" 2>/dev/null)"
    done
    for child in $(pgrep -P "$pid"); do
        display_log "child $child: $(proc_state "/proc/$child/stat") $(cat "/proc/$child/wchan" 2>/dev/null) $(tr '\0' ' ' <"/proc/$child/cmdline" 2>/dev/null)"
    done
    if command -v gdb >/dev/null; then
        timeout 60 gdb -p "$pid" -batch -ex 'thread apply all bt' 2>/dev/null | grep -E '^(Thread|#)' >&2
    fi
}

ended_within() {
    local tenths=$(($1 * 10)) _
    for _ in $(seq "$tenths"); do
        kill -0 "$2" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$2" 2>/dev/null
}

stop_display() {
    stop_started_process "$VANTREL_WM_PID"
    stop_started_process "$VANTREL_XVFB_PID"
    VANTREL_WM_PID="" VANTREL_XVFB_PID=""
    [ -z "$VANTREL_DISPLAY_WORK" ] || rm -rf "$VANTREL_DISPLAY_WORK"
    VANTREL_DISPLAY_WORK=""
}
