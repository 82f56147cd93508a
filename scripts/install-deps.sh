#!/usr/bin/env bash
# Installs the Debian packages named on the command line that are not installed yet.
# Root installs directly; anybody else through sudo.
#
#   install-deps.sh PACKAGE...           installs what is missing
#   install-deps.sh --check PACKAGE...   installs nothing; exit code 0 when all are installed
set -euo pipefail

check_only=false
if [ "${1:-}" = --check ]; then
    check_only=true
    shift
fi

missing=()
for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
$check_only && exit 1

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
