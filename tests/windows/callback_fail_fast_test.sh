#!/usr/bin/env bash
# A host callback that throws ends the process through the fatal path, whoever called it:
# the stand-in runtime raising an engine event, or the system dispatching a window message.
# The fail-fast status (0xC0000409; a POSIX shell sees its low byte, 9) and the one message,
# last on standard error.
#   callback_fail_fast_test.sh WINE-ENV PREFIX PROBE LOADER
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 probe=$3 loader=$4
[ -n "${DISPLAY:-}" ] || { echo "callback_fail_fast_test: needs an X display (DISPLAY)" >&2; exit 1; }

use_work_folder
mkdir "$work/app"
cp "$probe" "$work/app/probe.exe"
cp "$loader" "$work/app/WebView2Loader.dll"
export VIMLO_STAND_IN_RUNTIME=full VIMLO_STAND_IN_LOG
VIMLO_STAND_IN_LOG=$(windows_path "$work/log")

while read -r mode message; do
  status=0
  timeout 60 "$wine_env" run "$prefix" "$work/app/probe.exe" "$mode" >"$work/out" 2>"$work/err" ||
    status=$?
  echo "  $mode: status $status; stderr:"
  sed 's/^/    /' "$work/err"
  expect "$mode: the fail-fast status" "$status" 9
  expect "$mode: the one message, last on standard error" \
    "$(tr -d '\r' <"$work/err" | grep -v '^[0-9a-f]*:trace:' | tail -n 1)" \
    "error while running Zorvel Vimlo: uncaught exception: $message"
  expect "$mode: no other line of the probe" "$(grep -c '^probe:' "$work/err" || true)" 0
done <<'CASES'
engine-event a handler of the engine's event failed
window-procedure a window procedure's callback failed
CASES
[ "$failures" = 0 ]
