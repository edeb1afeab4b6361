#!/usr/bin/env bash
# A close while a browser-process rebuild waits for the engine, under Wine against the
# stand-in runtime: the stand-in withholds one completion of the rebuild (the environment,
# the controller or the start-up scripts), the user closes the window with Alt+F4, and the
# program ends with status 0, not through the fatal path, leaving no engine object behind.
#   rebuild_close_test.sh WINE-ENV PREFIX PROGRAM LOADER STAGE
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 program=$3 loader=$4 stage=$5
[ -n "${DISPLAY:-}" ] || { echo "rebuild_close_test: needs an X display (DISPLAY)" >&2; exit 1; }

use_work_folder
make_app_folder "$work/app" "$program" "$loader"
unset VIMLO_STAND_IN_VERSIONS
start_against_stand_in "$wine_env" "$prefix"
printf '%s\n' 'wait 500' "hold $stage" 'process-failed browser' 'wait 20000' >"$work/scenario.part"
mv "$work/scenario.part" "$work/scenario"

if ! wait_for "^the $stage completion is withheld" 60; then
  echo "FAIL the rebuild never waited for the $stage"
  show_run
  exit 1
fi
# Alt+F4 typed into the window, as the user closes it.
xdotool windowfocus --sync "$(xdotool search --name '^Zorvel Vimlo$' | head -n1)"
xdotool key alt+F4
wait_for_exit 30
show_run

expect "a close during the $stage wait ends the program with status 0" "$status" 0
expect "without a fatal message" "$(tr -d '\r' <"$work/err" | grep -c '^error while running' || true)" 0
expect "the rebuild went no further than the wait" \
  "$(log | sed -n "/^the $stage completion is withheld/,\$p" | grep -c -e '^Navigate ' -e '^controller made' || true)" 0
expect "every runtime object is released" "$(log | sed -n 's/^objects alive at exit: //p')" none
[ "$failures" = 0 ]
