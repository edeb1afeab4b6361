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

read_screen() { "$wine_env" run "$prefix" "$reader" "$@" 2>/dev/null | tr -d '\r'; }

"$wine_env" run "$prefix" "$work/app/zorvel-vimlo.exe" --any argument >"$work/out" 2>"$work/err" &
app_pid=$!
read_screen dialog >"$work/dialog"
sed 's/^/  dialog: /' "$work/dialog"
fact() { sed -n "s/^$1 //p" "$work/dialog"; }

url='https://developer.microsoft.com/microsoft-edge/webview2/'
text='Could not find the WebView2 Runtime.\n\nMake sure it is installed or download it from '
text+="<A href=\"$url\">$url</A>"
text+='\n\nYou may have it installed on another user account, but it is not available for this one.\n'
expect "dialog shown" "$(grep -c '^shown' "$work/dialog")" 1
expect "title" "$(fact title)" Error
expect "no owner window" "$(fact owner)" 0
expect "the text, exactly" "$(fact control | grep -cxF "$(printf 'SysLink %s' "$text")")" 1
expect "only an OK button" "$(fact control | sed -n 's/^Button //p')" OK

xdotool search --sync --name '^Error$' >/dev/null
xdotool key Return
wait_for_exit 10
echo "  status $status; stderr:"
sed 's/^/  /' "$work/err"
expect "exit status is the fail-fast status (0xC0000409 & 0xFF)" "$status" 9
expect "the setup failure is the last line on standard error" \
  "$(tr -d '\r' <"$work/err" | tail -n 1)" \
  "Failed to setup app: runtime-not-installed: the WebView2 Runtime is not installed"
expect "no program window remains" "$(read_screen main-windows)" "main-windows 0"

if [ -n "$loader" ]; then
  app_folder=$(windows_path "$work/app")
  seen=${expected//@\//$app_folder\\}
  expect "the loader was asked once, with no folder of the program's" \
    "$(tr -d '\r' <"$work/loader.log")" \
    "GetAvailableCoreWebView2BrowserVersionString browserFolder=<null> WEBVIEW2_BROWSER_EXECUTABLE_FOLDER=$seen"
fi
[ "$failures" = 0 ]
