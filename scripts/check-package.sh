#!/usr/bin/env bash
# Checks the Linux install and its package the way the desktop and Debian check them:
# desktop-file-validate on every desktop entry (the installed one, and the two the program
# places at its first start), appstreamcli on the metadata, lintian on the .deb (no errors),
# and the .deb unpacked into a scratch root (dpkg -x): its files, and its program started once
# on a virtual display, which must keep its settings under $XDG_CONFIG_HOME/vantrel and place
# its application entry under the installed entry's file id.
#
# Usage: scripts/check-package.sh BUILD_FOLDER   (a configured and built Linux build folder)
#
# Needs desktop-file-utils, appstream, lintian, dpkg-dev, xvfb, x11-utils, openbox, xdotool
# and wmctrl.
set -euo pipefail
cd "$(dirname "$0")/.."
readonly build=${1:?usage: scripts/check-package.sh BUILD_FOLDER}
readonly id=org.vantrel.Vantrel

log() { printf 'check-package: %s\n' "$*" >&2; }
fail() {
    log "$*"
    exit 1
}

work=$(mktemp -d)
source scripts/with-display.sh
program_pid=""
cleanup() {
    [ -z "$program_pid" ] || stop_started_process "$program_pid"
    stop_display
    rm -rf "$work"
}
trap cleanup EXIT

echo "--- desktop-file-validate: the installed entry"
desktop-file-validate "$build/install/$id.desktop"
echo "--- appstreamcli validate: the metadata"
appstreamcli validate --no-net --explain "$build/install/$id.metainfo.xml"

echo "--- cpack: the .deb"
rm -rf "$build/packages"
cpack --config "$build/CPackConfig.cmake" -B "$build/packages" >"$work/cpack.log" ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$build"/packages/vantrel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single .deb in $build/packages"
deb=${debs[0]}
dpkg-deb --field "$deb" Package Version Section Depends Recommends Maintainer

echo "--- lintian: no errors"
lintian --fail-on error --tag-display-limit 0 "$deb" || fail "lintian found errors"

echo "--- dpkg -x: the files"
root=$work/root
dpkg -x "$deb" "$root"
for file in usr/bin/vantrel "usr/share/applications/$id.desktop" \
    "usr/share/metainfo/$id.metainfo.xml" usr/share/icons/hicolor/scalable/apps/vantrel.svg \
    usr/share/doc/vantrel/README.md usr/share/doc/vantrel/LICENSE; do
    [ -f "$root/$file" ] || fail "the package has no /$file"
done
for size in 16 24 32 48 64 128 256; do
    [ -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/vantrel.png" ] ||
        fail "the package has no ${size}x${size} icon"
done
[ -x "$root/usr/bin/vantrel" ] || fail "/usr/bin/vantrel is not executable"

echo "--- the installed program, once, with the per-user settings place"
home=$work/home
mkdir -p "$home/Desktop"
start_display --new
start_window_manager
HOME=$home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data LANG=C.UTF-8 \
    "$root/usr/bin/vantrel" >"$work/program.log" 2>&1 &
program_pid=$!
window=$(program_window "$program_pid") || true
if [ -z "$window" ]; then
    describe_missing_window "$program_pid"
    cat "$work/program.log" >&2
    fail "the installed program showed no window"
fi
wmctrl -i -c "$window"
ended_within 10 "$program_pid" || fail "the installed program still runs 10 seconds after the close"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || { cat "$work/program.log" >&2; fail "the installed program ended with $status"; }

[ -f "$work/config/vantrel/Vantrel.ini" ] || fail "no settings under \$XDG_CONFIG_HOME/vantrel"
grep -q '^\[' "$work/config/vantrel/Vantrel.ini" || fail "the settings file holds no section"
[ "$(ls -A "$root/usr/bin")" = vantrel ] || fail "something was written beside the installed program"

# The user's application entry stands in for the installed one: same file id.
entry=$work/data/applications/$id.desktop
[ -f "$entry" ] || fail "no application entry $id.desktop in \$XDG_DATA_HOME/applications"
# Beside it only the folder's MIME cache, which keeps the entry under "Open With".
others=$(ls -A "$work/data/applications" | grep -v -x -e "$id.desktop" -e mimeinfo.cache || true)
[ -z "$others" ] || fail "the applications folder holds more than $id.desktop: $others"
grep -q "^text/x-perl=.*$id.desktop;" "$work/data/applications/mimeinfo.cache" ||
    fail "the applications folder's MIME cache does not offer $id.desktop for Perl scripts"
launchers=("$home/Desktop"/*.desktop)
[ ${#launchers[@]} -eq 1 ] && [ -f "${launchers[0]}" ] || fail "no launcher on the desktop"
echo "--- desktop-file-validate: the entries the program placed"
desktop-file-validate "$entry" "${launchers[0]}"
echo "--- package checks passed: $(basename "$deb")"
