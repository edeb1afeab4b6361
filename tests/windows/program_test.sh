#!/usr/bin/env bash
# The program under Wine with no web view runtime: the missing-runtime dialog appears, and
# after it is dismissed no window remains and the process ends by fail-fast. With the
# stand-in loader beside the program, also checks what the runtime check saw of
# WEBVIEW2_BROWSER_EXECUTABLE_FOLDER.
#   program_test.sh WINE-ENV PREFIX READER PROGRAM [LOADER PRESET EXPECTED]
# PRESET is the variable's value at start ("-" for unset); EXPECTED is what the loader must
# see, where "@/" stands for the program's folder in Windows form.
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 reader=$3 program=$4 loader=${5:-} preset=${6:--} expected=${7:-}
[ -n "${DISPLAY:-}" ] || { echo "program_test: needs an X display (DISPLAY)" >&2; exit 1; }

use_work_folder
make_app_folder "$work/app" "$program" "$loader"
export VIMLO_STAND_IN_LOG
VIMLO_STAND_IN_LOG=$(windows_path "$work/loader.log")
if [ "$preset" = - ]; then
  unset WEBVIEW2_BROWSER_EXECUTABLE_FOLDER
else
  export WEBVIEW2_BROWSER_EXECUTABLE_FOLDER="$preset"
fi

"$wine_env" run "$prefix" "$work/app/zorvel-vimlo.exe" --any argument >"$work/out" 2>"$work/err" &
app_pid=$!
expect_missing_runtime_road "$wine_env" "$prefix" "$reader"

if [ -n "$loader" ]; then
  app_folder=$(windows_path "$work/app")
  seen=${expected//@\//$app_folder\\}
  expect "the loader was asked once, with no folder of the program's" \
    "$(tr -d '\r' <"$work/loader.log")" \
    "GetAvailableCoreWebView2BrowserVersionString browserFolder=<null> WEBVIEW2_BROWSER_EXECUTABLE_FOLDER=$seen"
fi
[ "$failures" = 0 ]
