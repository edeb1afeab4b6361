#!/usr/bin/env bash
# Makes the window `main` under Wine at one DPI, checks its size, placement, limits and
# theme against the expected values, then closes it with Alt+F4 and expects exit code 0.
#   window_test.sh WINE-ENV DPI PREFIX PROBE CLIENT-W CLIENT-H MIN-W MIN-H THEME
set -euo pipefail
wine_env=$1 dpi=$2 prefix=$3 probe=$4
want_client="$5 $6" min_w=$7 min_h=$8 theme=$9
[ -n "${DISPLAY:-}" ] || { echo "window_test: needs an X display (DISPLAY)" >&2; exit 1; }

light=1
[ "$theme" = dark ] && light=0
"$wine_env" run --dpi "$dpi" "$prefix" reg add \
  'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' \
  /v AppsUseLightTheme /t REG_DWORD /d "$light" /f >/dev/null

out=$(mktemp)
probe_pid=
finish() {
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null || true
  rm -f "$out"
}
trap finish EXIT

"$wine_env" run --dpi "$dpi" "$prefix" "$probe" >"$out" 2>&1 &
probe_pid=$!
for _ in $(seq 200); do
  grep -q '^ready' "$out" && break
  kill -0 "$probe_pid" 2>/dev/null || break
  sleep 0.1
done
tr -d '\r' <"$out" | sed 's/^/  probe: /'
grep -q '^ready' "$out" || { echo "FAIL: the window was not made"; exit 1; }

fact() { tr -d '\r' <"$out" | sed -n "s/^$1 //p"; }
failures=0
expect() { # what actual expected
  if [ "$2" = "$3" ]; then
    echo "ok   $1: $2"
  else
    echo "FAIL $1: got '$2', expected '$3'"
    failures=$((failures + 1))
  fi
}

read -r wx wy ww wh <<<"$(fact work-area)"
read -r fl ft fr fb <<<"$(fact frame)"
read -r cw ch <<<"$want_client"
# Centred in the primary work area; integer division truncates toward zero as in C.
x=$((wx + (ww - cw - fl - fr) / 2))
y=$((wy + (wh - ch - ft) / 2))

expect class "$(fact class)" casement-window
expect title "$(fact title)" "Zorvel Vimlo"
expect "client size" "$(fact client)" "$want_client"
expect "window rectangle" "$(fact window)" "$x $y $((x + cw + fl + fr)) $((y + ch + ft + fb))"
read -r tw th <<<"$(fact min-track)"
expect "minimum client size" "$((tw - fl - fr)) $((th - ft - fb))" "$min_w $min_h"
expect visible "$(fact visible)" 1
expect active "$(fact active)" 1
expect icon "$(fact icon)" 1
expect theme "$(fact theme)" "$theme"

# The window took the keyboard focus, so the keys reach it.
xdotool search --sync --name '^Zorvel Vimlo$' >/dev/null
xdotool key alt+F4
status=0
for _ in $(seq 100); do
  kill -0 "$probe_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$probe_pid" 2>/dev/null; then
  echo "FAIL: Alt+F4 did not end the program"
  exit 1
fi
wait "$probe_pid" || status=$?
probe_pid=
expect "exit status after Alt+F4" "$status" 0
expect "events" "$(fact event | tr '\n' ' ')" "focus close-requested destroyed "
expect "loop exit code" "$(fact loop-exit)" 0
[ "$failures" = 0 ]
