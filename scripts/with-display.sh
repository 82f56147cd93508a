# shellcheck shell=bash
# start_display: when there is no display, starts a virtual one (Xvfb) that stops with the
# calling script, and exports DISPLAY.
start_display() {
    [ -n "${DISPLAY:-}" ] && return 0
    local number=99
    while [ -e "/tmp/.X11-unix/X${number}" ] || [ -e "/tmp/.X${number}-lock" ]; do
        number=$((number + 1))
    done
    Xvfb ":${number}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    VANTREL_XVFB_PID=$!
    trap 'kill "$VANTREL_XVFB_PID" 2>/dev/null || true' EXIT
    export DISPLAY=":${number}"
    for _ in $(seq 1 100); do
        [ -e "/tmp/.X11-unix/X${number}" ] && return 0
        sleep 0.1
    done
    echo "The virtual display did not start" >&2
    return 1
}
