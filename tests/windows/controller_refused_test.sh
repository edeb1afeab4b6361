#!/usr/bin/env bash
# The program under Wine with a runtime that makes the environment but refuses the
# controller: the making of the web view fails with the engine's error, the program ends
# by fail-fast and no window remains.
#   controller_refused_test.sh WINE-ENV PREFIX READER PROGRAM LOADER
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 reader=$3 program=$4 loader=$5
[ -n "${DISPLAY:-}" ] || { echo "controller_refused_test: needs an X display (DISPLAY)" >&2; exit 1; }

use_work_folder
make_app_folder "$work/app" "$program" "$loader"
export VIMLO_STAND_IN_LOG VIMLO_STAND_IN_RUNTIME=refuse-controller
VIMLO_STAND_IN_LOG=$(windows_path "$work/runtime.log")

status=0
timeout 60 "$wine_env" run "$prefix" "$work/app/zorvel-vimlo.exe" >"$work/out" 2>"$work/err" ||
  status=$?
echo "  status $status; stderr:"
sed 's/^/  /' "$work/err"
tr -d '\r' <"$work/runtime.log" | cut -c1-200 | sed 's/^/  runtime: /'

last=$(tr -d '\r' <"$work/err" | tail -n 1)
expect "exit status is the fail-fast status" "$status" 9
expect "the setup fails" "${last:0:21}" "Failed to setup app: "
expect "with the engine's error" "$(grep -c '0x80004004' <<<"$last")" 1
expect "the controller was asked for once" \
  "$(tr -d '\r' <"$work/runtime.log" | grep -c -e '^CreateCoreWebView2Controller ' -e '^CreateCoreWebView2ControllerWithOptions ')" 1
expect "no program window remains" \
  "$("$wine_env" run "$prefix" "$reader" main-windows 2>/dev/null | tr -d '\r')" "main-windows 0"
[ "$failures" = 0 ]
