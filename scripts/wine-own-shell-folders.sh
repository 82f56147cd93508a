#!/usr/bin/env bash
# Gives the user of a Wine prefix shell folders of the prefix's own (Desktop, Documents and
# the like) in place of the links that Wine makes to the Linux home folder, so that what the
# Windows programs put there (the program's shortcuts on the desktop) stays in the prefix.
# Works on the prefix in WINEPREFIX (or Wine's default one); run it once the prefix exists.
set -euo pipefail
prefix=${WINEPREFIX:-$HOME/.wine}
for folder in "$prefix"/drive_c/users/*/*; do
    if [ -L "$folder" ]; then
        rm "$folder"
        mkdir "$folder"
    fi
done
