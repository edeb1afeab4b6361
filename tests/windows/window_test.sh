#!/usr/bin/env bash
# The program's window `main` under Wine at one DPI, against the stand-in runtime: its size,
# placement, minimum size and theme as the system reports them, then closing the window
# ends the program with status 0. The expected rectangle comes from the frame the system draws at
# that DPI (FRAME: left top right bottom, measured), not from the program's own arithmetic.
#   window_test.sh WINE-ENV DPI PREFIX PROBE PROGRAM LOADER CLIENT-W CLIENT-H MIN-W MIN-H THEME FRAME
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 dpi=$2 prefix=$3 probe=$4 program=$5 loader=$6
want_client="$7 $8" want_min="$9 ${10}" theme=${11}
read -r fl ft fr fb <<<"${12}"
[ -n "${DISPLAY:-}" ] || { echo "window_test: needs an X display (DISPLAY)" >&2; exit 1; }

light=1
[ "$theme" = dark ] && light=0
"$wine_env" run --dpi "$dpi" "$prefix" reg add \
  'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' \
  /v AppsUseLightTheme /t REG_DWORD /d "$light" /f >/dev/null

use_work_folder
make_app_folder "$work/app" "$program" "$loader"
unset VIMLO_STAND_IN_VERSIONS
start_against_stand_in "$wine_env" --dpi "$dpi" "$prefix"
wait_for_first_navigation
# The start page asks for the window's theme.
key=$(bridge_keys)
echo "request POST http://ipc.localhost/plugin%3Awindow%7Ctheme | Origin: http://casement.localhost | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 1 | Casement-Error: 2 | body {}" >"$work/scenario.part"
echo "settle 5000" >>"$work/scenario.part"
mv "$work/scenario.part" "$work/scenario"
wait_for '^scenario done' 30 || true

probe() { "$wine_env" run --dpi "$dpi" "$prefix" "$probe" "$@" 2>/dev/null | tr -d '\r'; }
probe facts >"$work/facts"
probe shrink >>"$work/facts"
sed 's/^/  probe: /' "$work/facts"
fact() { sed -n "s/^$1 //p" "$work/facts"; }

read -r wx wy ww wh <<<"$(fact work-area)"
read -r cw ch <<<"$want_client"
# Centred in the primary work area; integer division truncates toward zero as in C.
x=$((wx + (ww - cw - fl - fr) / 2))
y=$((wy + (wh - ch - ft) / 2))

expect "class" "$(fact class)" casement-window
expect "client size" "$(fact client | head -n 1)" "$want_client"
expect "window rectangle" "$(fact window)" "$x $y $((x + cw + fl + fr)) $((y + ch + ft + fb))"
expect "visible" "$(fact visible)" 1
expect "in the foreground" "$(fact foreground)" 1
expect "no smaller than the minimum client size" "$(fact client | tail -n 1)" "$want_min"
expect "theme" "$(cat "$work/log.body-1" 2>/dev/null)" "\"$theme\""

# The keys typed go to the web view, which the stand-in does not turn into a close; so the
# probe asks for the close that Alt+F4 would.
probe close
wait_for_exit 10
show_run
expect "closing the window ends the program with status 0" "$status" 0
expect "every runtime object was released by the end" \
  "$(log | sed -n 's/^objects alive at exit: //p')" none
[ "$failures" = 0 ]
