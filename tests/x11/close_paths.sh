#!/usr/bin/env bash
# The real program on a private X server with a window manager (openbox), closed each way a
# user closes it: the Close button clicked, Alt+X, Alt+F4, the close box of the title bar, and
# the close a taskbar asks for (_NET_CLOSE_WINDOW). Every close must end the program with exit
# code 0 in good time. Where the program has left a settings file beside itself, the file must
# hold what a close stores. One more run, on a script with a syntax error, must show the
# interpreter's messages in the result pane.
#
# Usage: close_paths.sh PROGRAM EXAMPLES_FOLDER [--settings-required]
#   --settings-required  a close that leaves no settings file fails instead of passing
#
# Exit code 0: all passed; 1: a check failed; 77: skipped, a tool it needs is missing (or, after
# all else passed, wmctrl for the taskbar's close).
set -uo pipefail

readonly built_program=${1:?usage: close_paths.sh PROGRAM EXAMPLES_FOLDER [--settings-required]}
readonly examples=${2:?usage: close_paths.sh PROGRAM EXAMPLES_FOLDER [--settings-required]}
settings_required=false
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly here
[[ ${3:-} == --settings-required ]] && settings_required=true

# The Close button's middle in the window's client area: the top band's edge (1) plus the
# button's designed place (464, 39) plus half its size (73 x 25).
readonly close_button_x=$((1 + 464 + 73 / 2)) close_button_y=$((1 + 39 + 25 / 2))
# The inside of the result pane (client area 1, 105, 564 x 449), less its edge and scroll bar.
readonly pane_crop=520x420+6+110

log() { printf 'close_paths: %s\n' "$*" >&2; }

for tool in Xvfb xdpyinfo openbox xdotool xprop xwininfo import identify; do
    if ! command -v "$tool" >/dev/null; then
        log "SKIP: $tool is not installed"
        exit 77
    fi
done

# shellcheck source=../../scripts/with-display.sh
source "$here/../../scripts/with-display.sh"

work=$(mktemp -d)
program_pid=""

stop_all() {
    stop_started_process "$program_pid"
    stop_display
    rm -rf "$work"
}
trap stop_all EXIT
trap 'exit 1' INT TERM

# Nothing of the real home is read or written: settings, shortcuts, caches all land here.
mkdir -p "$work/home" "$work/runtime" "$work/app"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_CACHE_HOME="$work/home/.cache" XDG_RUNTIME_DIR="$work/runtime"
unset WAYLAND_DISPLAY SESSION_MANAGER
# No session bus, and an address that says so: Qt's accessibility bridge then finds none at once.
# Without an address libdbus forks a helper to look for one, from a thread of the program while
# its other threads run; in the leak-checking build such a child can wait for ever on a lock of
# the checker's allocator that another thread held at the fork, and the window never shows.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/no-bus"
# The suites run Qt offscreen; this one needs the real X server.
export QT_QPA_PLATFORM=xcb
# A build with the leak checker: the system libraries' own leaks are not the program's.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan.supp"

# A private display, never the user's, with its own window manager.
start_display --new || exit 1
start_window_manager || exit 1

# A copy of the program, so that what it keeps beside itself lands in the test's folder.
program="$work/app/vantrel"
cp "$built_program" "$program"
settings="$work/app/Vantrel.ini"

failures=0
fail() {
    log "FAIL: $*"
    failures=$((failures + 1))
}

window=""
# Starts the program with the arguments given and waits (30 s at most) for its window.
start_program() {
    rm -f "$settings"
    (cd "$work" && exec "$program" "$@") >"$work/program.log" 2>&1 &
    program_pid=$!
    window=$(program_window "$program_pid")
    if [[ -z $window ]]; then
        describe_missing_window "$program_pid"
        cat "$work/program.log" >&2
        return 1
    fi
    timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1
    sleep 0.5 # let it paint and take the focus
}

# Waits (10 s at most) for the program to end; true when it ended with exit code 0.
program_ended_well() {
    local status
    if ! ended_within 10 "$program_pid"; then
        log "the program is still running 10 seconds after the close"
        kill -KILL "$program_pid" 2>/dev/null
        wait "$program_pid" 2>/dev/null
        program_pid=""
        return 1
    fi
    wait "$program_pid"
    status=$?
    program_pid=""
    if ((status != 0)); then
        log "the program ended with exit code $status"
        cat "$work/program.log" >&2
        return 1
    fi
}

# The value of KEY in SECTION of the settings file (names in any case, blanks around "=").
settings_value() {
    awk -v section="$1" -v key="$2" '
        { sub(/\r$/, "") }
        /^[ \t]*\[/ { in_section = tolower($0) ~ "^[ \t]*\\[" tolower(section) "\\][ \t]*$"; next }
        in_section {
            split($0, pair, "=")
            name = pair[1]
            gsub(/^[ \t]+|[ \t]+$/, "", name)
            if (tolower(name) == tolower(key)) {
                value = substr($0, index($0, "=") + 1)
                gsub(/^[ \t]+|[ \t]+$/, "", value)
                print value
                exit
            }
        }' "$settings"
}

check_settings() {
    local how=$1
    if [[ ! -f $settings ]]; then
        $settings_required && fail "$how: no settings file beside the program"
        return
    fi
    [[ $(settings_value program shortcut) == 0 ]] ||
        fail "$how: the settings file does not hold shortcut=0 in [program]: $(cat "$settings")"
    [[ $(settings_value start option) == -wc ]] ||
        fail "$how: the settings file does not hold option=-wc in [start]: $(cat "$settings")"
}

# The darkest shade inside the result pane, from 0 (black) to 1 (white).
pane_darkest() {
    import -window "$window" -crop "$pane_crop" "$work/pane.png" 2>/dev/null &&
        identify -format '%[fx:minima]' "$work/pane.png"
}

close_button() { xdotool mousemove --window "$window" "$close_button_x" "$close_button_y" click 1; }
alt_x() { xdotool key --clearmodifiers alt+x; }
alt_f4() { xdotool key --clearmodifiers alt+F4; }
# The title bar's close box, the rightmost of its buttons, halfway down the bar.
title_close_box() {
    local extents width
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r _ _ top _ <<<"$extents"
    width=$(xwininfo -id "$window" | awk '/Width:/ { print $2 }')
    xdotool mousemove --window "$window" $((width - 10)) $((-top / 2)) click 1
}
taskbar_close() { wmctrl -i -c "$window"; }

close_paths=(close_button alt_x alt_f4 title_close_box)
taskbar_skipped=false
if command -v wmctrl >/dev/null; then
    close_paths+=(taskbar_close)
else
    taskbar_skipped=true
fi

first=true
for close in "${close_paths[@]}"; do
    if ! start_program; then
        fail "$close: the window did not appear"
        continue
    fi
    if $first; then
        first=false
        # The window manager offers the frame of a resizable window that has a close box and
        # can be minimised and maximised.
        actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
        for action in CLOSE MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
            grep -qw "_NET_WM_ACTION_$action" <<<"$actions" ||
                fail "the window manager does not offer $action: $actions"
        done
        # Started without a script, the pane is empty.
        darkest=$(pane_darkest)
        if [[ -z $darkest ]] || ! awk -v d="$darkest" 'BEGIN { exit !(d > 0.9) }'; then
            fail "the result pane is not empty without a script (darkest shade ${darkest:-none})"
        fi
    fi
    "$close"
    if program_ended_well; then
        log "$close: ended with exit code 0"
        check_settings "$close"
    else
        fail "$close: the program did not end well"
    fi
done

# A script with a syntax error: the interpreter's messages are in the pane when the window
# comes up.
if start_program "$examples/syntax_error.pl"; then
    darkest=$(pane_darkest)
    if [[ -z $darkest ]] || ! awk -v d="$darkest" 'BEGIN { exit !(d < 0.5) }'; then
        fail "no text in the result pane after a check (darkest shade ${darkest:-none})"
    fi
    alt_x
    program_ended_well || fail "the run with a script did not end well"
else
    fail "the window did not appear for a script"
fi

if ((failures > 0)); then
    log "$failures check(s) failed"
    exit 1
fi
if $taskbar_skipped; then
    log "SKIP: wmctrl is not installed; the taskbar's close was not tried (all else passed)"
    exit 77
fi
log "all close paths passed"
