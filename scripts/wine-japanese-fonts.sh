#!/usr/bin/env bash
# Tells Wine to draw the faces the Windows program asks for (its own "ＭＳ Ｐゴシック" and the
# faces of the system's boxes and dialogs) with an installed Japanese Gothic face, so that
# Japanese text shows as glyphs and not as boxes; the result pane's fixed-pitch "ＭＳ ゴシック"
# goes to the fixed-pitch face of the same family. Works on the prefix in WINEPREFIX (or Wine's
# default one); run it once the prefix exists. The faces may be given as the first (the
# proportional one) and second (the fixed-pitch one) arguments.
set -euo pipefail
face=${1:-IPAPGothic}
fixed_face=${2:-IPAGothic}
# Wine reads its arguments in the locale's encoding: the face names are UTF-8.
export LC_ALL=C.UTF-8
key='HKCU\Software\Wine\Fonts\Replacements'
for requested in "ＭＳ Ｐゴシック" "MS UI Gothic" "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2"; do
    wine reg add "$key" /v "$requested" /t REG_SZ /d "$face" /f >/dev/null
done
for requested in "ＭＳ ゴシック" "MS Gothic"; do
    wine reg add "$key" /v "$requested" /t REG_SZ /d "$fixed_face" /f >/dev/null
done
wineserver -w
