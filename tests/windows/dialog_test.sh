#!/usr/bin/env bash
# The missing-runtime dialog under Wine: its title and exact text, OK closes it.
#   dialog_test.sh WINE-ENV PREFIX PROBE
set -euo pipefail
wine_env=$1 prefix=$2 probe=$3
[ -n "${DISPLAY:-}" ] || { echo "dialog_test: needs an X display (DISPLAY)" >&2; exit 1; }

out=$(mktemp)
probe_pid=
finish() {
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null || true
  rm -f "$out"
}
trap finish EXIT

"$wine_env" run "$prefix" "$probe" >"$out" 2>&1 &
probe_pid=$!
for _ in $(seq 200); do
  grep -qE '^(shown|not found)' "$out" && break
  sleep 0.1
done
tr -d '\r' <"$out" | sed 's/^/  probe: /'

failures=0
expect() {
  if [ "$2" = "$3" ]; then echo "ok   $1"; else
    echo "FAIL $1: got '$2', expected '$3'"; failures=$((failures + 1)); fi
}
fact() { tr -d '\r' <"$out" | sed -n "s/^$1 //p"; }
url='https://developer.microsoft.com/microsoft-edge/webview2/'
text='Could not find the WebView2 Runtime.\n\nMake sure it is installed or download it from '
text+="<A href=\"$url\">$url</A>"
text+='\n\nYou may have it installed on another user account, but it is not available for this one.\n'

expect "dialog found" "$(tr -d '\r' <"$out" | grep -c '^shown')" 1
expect "title" "$(fact title)" Error
expect "no owner window" "$(fact owner)" 0
expect "the text, exactly, in one control" \
  "$(fact control | grep -cxF "$(printf 'SysLink %s' "$text")")" 1
expect "one button" "$(fact control | grep -c '^Button ')" 1

xdotool search --sync --name '^Error$' >/dev/null
xdotool key Return
for _ in $(seq 100); do
  kill -0 "$probe_pid" 2>/dev/null || break
  sleep 0.1
done
status=0
if kill -0 "$probe_pid" 2>/dev/null; then
  echo "FAIL: Return did not close the dialog"
  exit 1
fi
wait "$probe_pid" || status=$?
probe_pid=
expect "exit status" "$status" 0
expect "reported as shown" "$(fact dialog-result)" shown
[ "$failures" = 0 ]
