#!/usr/bin/env bash
# The real program on a private X server with a window manager (openbox), closed each way a
# user closes it: the Close button clicked, Alt+X, Alt+F4, the close box of the title bar, and
# the close a taskbar asks for (_NET_CLOSE_WINDOW). Every close must end the program with exit
# code 0 in good time. Where the program has left a settings file beside itself, the file must
# hold what a close stores. One more run, on a script with a syntax error, must show the
# interpreter's messages in the result pane. Each case is one run, named on the command line,
# so that CTest reports each of them (and a skipped one as skipped).
#
# Usage: close_paths.sh PROGRAM EXAMPLES_FOLDER CASE [--settings-required]
#   CASE                 frame: the window manager's frame and the empty pane of a start without
#                          a script (closed with Alt+X);
#                        close_button, alt_x, alt_f4, title_close_box, taskbar_close: that close;
#                        script: the check of a script with a syntax error
#   --settings-required  a close that leaves no settings file fails instead of passing
#
# Exit code 0: passed; 1: a check failed; 77: skipped, a tool the case needs is missing.
set -uo pipefail

readonly usage="usage: close_paths.sh PROGRAM EXAMPLES_FOLDER CASE [--settings-required]"
readonly built_program=${1:?$usage}
readonly examples=${2:?$usage}
readonly case_name=${3:?$usage}
settings_required=false
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly here
[[ ${4:-} == --settings-required ]] && settings_required=true

case $case_name in
frame | close_button | alt_x | alt_f4 | title_close_box | taskbar_close | script) ;;
*)
    echo "$usage" >&2
    exit 2
    ;;
esac

# The Close button's middle in the window's client area: the top band's edge (1) plus the
# button's designed place (464, 39) plus half its size (73 x 25).
readonly close_button_x=$((1 + 464 + 73 / 2)) close_button_y=$((1 + 39 + 25 / 2))
# The inside of the result pane (client area 1, 105, 564 x 449), less its edge and scroll bar.
readonly pane_crop=520x420+6+110

log() { printf 'close_paths %s: %s\n' "$case_name" "$*" >&2; }

tools=(Xvfb xdpyinfo openbox xdotool xprop xwininfo import identify)
[[ $case_name == taskbar_close ]] && tools+=(wmctrl)
for tool in "${tools[@]}"; do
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

# Waits (20 s at most: only so that a broken run ends) until the pane's darkest shade passes
# the awk test TEST on d, as the pane shows what it is to show once painted and, after a check,
# once the check is over; true when it did. The shade last seen is left in $darkest.
darkest=""
pane_comes_to() {
    local test=$1 deadline=$((SECONDS + 20))
    while :; do
        darkest=$(pane_darkest)
        [[ -n $darkest ]] && awk -v d="$darkest" "BEGIN { exit !($test) }" && return 0
        ((SECONDS < deadline)) || return 1
        sleep 0.2
    done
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

check_frame_and_empty_pane() {
    # The window manager offers the frame of a resizable window that has a close box and can be
    # minimised and maximised.
    local actions action
    actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
    for action in CLOSE MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
        grep -qw "_NET_WM_ACTION_$action" <<<"$actions" ||
            fail "the window manager does not offer $action: $actions"
    done
    # Started without a script, the pane is empty.
    pane_comes_to 'd > 0.9' ||
        fail "the result pane is not empty without a script (darkest shade ${darkest:-none})"
}

case $case_name in
frame)
    if start_program; then
        check_frame_and_empty_pane
        alt_x
        program_ended_well || fail "the program did not end well after Alt+X"
    else
        fail "the window did not appear"
    fi
    ;;
script)
    # A script with a syntax error: the interpreter's messages are in the pane when the window
    # comes up.
    if start_program "$examples/syntax_error.pl"; then
        pane_comes_to 'd < 0.5' ||
            fail "no text in the result pane 20 s after the start (darkest shade ${darkest:-none})"
        alt_x
        program_ended_well || fail "the run with a script did not end well"
    else
        fail "the window did not appear for a script"
    fi
    ;;
*)
    if start_program; then
        "$case_name"
        if program_ended_well; then
            log "ended with exit code 0"
            check_settings "$case_name"
        else
            fail "the program did not end well"
        fi
    else
        fail "the window did not appear"
    fi
    ;;
esac

if ((failures > 0)); then
    log "$failures check(s) failed"
    exit 1
fi
log "passed"
