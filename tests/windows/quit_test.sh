#!/usr/bin/env bash
# Quit from the menu bar under Wine against the stand-in runtime: the page's exit listener
# is handed exit-requested with code 0, the program waits until the engine has run it, then
# ends with status 0 with every runtime object released.
#   quit_test.sh WINE-ENV PREFIX PROGRAM LOADER
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 program=$3 loader=$4
[ -n "${DISPLAY:-}" ] || { echo "quit_test: needs an X display (DISPLAY)" >&2; exit 1; }

use_work_folder
make_app_folder "$work/app" "$program" "$loader"
unset VIMLO_STAND_IN_VERSIONS
start_against_stand_in "$wine_env" "$prefix"
wait_for_first_navigation
key=$(bridge_keys)
call() { # ID COMMAND BODY: a bridge call of the start page
  echo "request POST http://ipc.localhost/plugin%3A$2 | Origin: http://casement.localhost | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: $1 | Casement-Error: $(($1 + 1)) | body $3"
}
{
  echo "request GET http://casement.localhost/"
  # Resource ids: the Quit item 1, the File submenu 2, the bar 3.
  call 11 'menu%7Cnew' '{"kind":"Menu","options":{"items":[{"text":"File","items":[{"item":"Quit","accelerator":"CmdOrCtrl+Q"}]}]}}'
  call 13 'menu%7Cset_as_window_menu' '{"rid":3}'
  call 15 'app%7Cregister_listener' '{"event":"exit-requested","handler":45}'
  echo "settle 5000"
  echo "key down Q ctrl"
  echo "wait 5000"
} >"$work/scenario.part"
mv "$work/scenario.part" "$work/scenario"

wait_for_exit 30
show_run
expect "the page's calls are answered" "$(log | grep -c '^answer [234] status=200 .*Casement-Response: ok')" 3
expect "Ctrl+Q in the page is the Quit item's shortcut" \
  "$(log | grep -c '^AcceleratorKeyPressed kind=0 key=81 handled=1$')" 1
expect "the page's exit listener is handed exit-requested with code 0" \
  "$(log | grep '^ExecuteScript ' | grep -c '(45, {"event":"casement://app/exit-requested","id":[0-9]*,"payload":{"code":0}})' || true)" 1
expect "the engine ran it before the program ended" \
  "$(log | grep -c '^script ran in document [0-9]*: .*casement://app/exit-requested' || true)" 1
expect "Quit ends the program with status 0" "$status" 0
expect "every runtime object was released by the end" \
  "$(log | sed -n 's/^objects alive at exit: //p')" none
[ "$failures" = 0 ]
