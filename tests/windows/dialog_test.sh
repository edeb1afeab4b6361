#!/usr/bin/env bash
# The missing-runtime dialog under Wine: its title and exact text; Return closes it; a click
# on the link opens the address in the browser and the dialog stays until OK is clicked.
#   dialog_test.sh WINE-ENV PREFIX PROBE
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 probe=$3
[ -n "${DISPLAY:-}" ] || { echo "dialog_test: needs an X display (DISPLAY)" >&2; exit 1; }

work=$(mktemp -d)
probe_pid=
finish() {
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# Wine opens addresses with the first program of this list: here one that writes down what
# it was given, so the test sees the browser being asked and no real browser starts.
cat >"$work/browser" <<'SCRIPT'
#!/bin/sh
printf '%s\n' "$*" >>"$VIMLO_BROWSER_RECORD"
SCRIPT
chmod +x "$work/browser"
export VIMLO_BROWSER_RECORD="$work/browser-record"
"$wine_env" run "$prefix" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers \
  /d "$work/browser" /f >/dev/null

fact() { tr -d '\r' <"$work/out" | sed -n "s/^$1 //p"; }

show_dialog() {
  : >"$work/out"
  "$wine_env" run "$prefix" "$probe" >"$work/out" 2>&1 &
  probe_pid=$!
  for _ in $(seq 200); do
    grep -qE '^(shown|not found)' "$work/out" && break
    sleep 0.1
  done
  tr -d '\r' <"$work/out" | sed 's/^/  probe: /'
  expect "dialog found" "$(tr -d '\r' <"$work/out" | grep -c '^shown')" 1
}

running() { kill -0 "$probe_pid" 2>/dev/null; }

expect_closed() { # how
  for _ in $(seq 100); do
    running || break
    sleep 0.1
  done
  if running; then
    echo "FAIL: $1 did not close the dialog"
    exit 1
  fi
  local status=0
  wait "$probe_pid" || status=$?
  probe_pid=
  expect "closed by $1, exit status" "$status" 0
  expect "reported as shown" "$(fact dialog-result)" shown
}

url='https://developer.microsoft.com/microsoft-edge/webview2/'
text='Could not find the WebView2 Runtime.\n\nMake sure it is installed or download it from '
text+="<A href=\"$url\">$url</A>"
text+='\n\nYou may have it installed on another user account, but it is not available for this one.\n'

show_dialog
expect "title" "$(fact title)" Error
expect "no owner window" "$(fact owner)" 0
expect "the text, exactly, in one control" \
  "$(fact control | grep -cxF "$(printf 'SysLink %s' "$text")")" 1
expect "one button" "$(fact control | grep -c '^Button ')" 1
expect "button text" "$(fact control | sed -n 's/^Button //p')" OK
xdotool search --sync --name '^Error$' >/dev/null
xdotool key Return
expect_closed Return

show_dialog
read -r link_x link_y <<<"$(fact link-point)"
xdotool mousemove "$link_x" "$link_y" click 1
for _ in $(seq 50); do
  [ -s "$VIMLO_BROWSER_RECORD" ] && break
  sleep 0.1
done
expect "the link opens its address" "$(cat "$VIMLO_BROWSER_RECORD" 2>/dev/null)" "$url"
sleep 0.5
expect "the dialog stays after the link" "$(running && echo open || echo closed)" open
read -r ok_x ok_y <<<"$(fact button-point)"
xdotool mousemove "$ok_x" "$ok_y" click 1
expect_closed "a click on OK"
[ "$failures" = 0 ]
