#!/usr/bin/env bash
# A page whose render process stops answering, under Wine against the stand-in runtime: the
# engine's report brings the program's own bar ("This page is not responding", Wait and
# Reload) at the window's foot once the page stayed stuck a moment; its buttons take clicks
# only after half a second; Wait sends it away for a while; Reload ends the stuck process
# (its web view goes) and loads the stuck page in a new web view; F5 does the same while the
# page is stuck, without waiting for the page.
#   stuck_page_test.sh WINE-ENV PREFIX READER PROGRAM LOADER
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 reader=$3 program=$4 loader=$5
[ -n "${DISPLAY:-}" ] || { echo "stuck_page_test: needs an X display (DISPLAY)" >&2; exit 1; }

use_work_folder
make_app_folder "$work/app" "$program" "$loader"
unset VIMLO_STAND_IN_VERSIONS
start_against_stand_in "$wine_env" "$prefix"
wait_for_first_navigation
page=http://casement.localhost/stuck.html
printf '%s\n' 'wait 500' "navigate $page" 'stuck' 'process-failed unresponsive' 'await reloaded' \
  'stuck' 'process-failed unresponsive' 'key down 116' 'wait 2000' >"$work/scenario.part"
mv "$work/scenario.part" "$work/scenario"

bar() { "$wine_env" run "$prefix" "$reader" stuck-bar 2>/dev/null | tr -d '\r'; }
# wait_for_bar STATE SECONDS: polls the screen until the bar is shown (hidden).
wait_for_bar() {
  for _ in $(seq $(($2 * 2))); do
    bar >"$work/bar"
    grep -qx "stuck-bar $1" "$work/bar" && return 0
    sleep 0.5
  done
  return 1
}
# click_when_armed LABEL: clicks the bar's button once it takes clicks, as the user does.
click_when_armed() {
  local line
  for _ in $(seq 20); do
    line=$(bar | grep " $1\$" || true)
    if grep -q ' enabled ' <<<"$line"; then
      read -r _ _ _ x y _ <<<"$line"
      xdotool mousemove --sync "$x" "$y" click 1
      return 0
    fi
    sleep 0.25
  done
  echo "FAIL the $1 button never took clicks: $line"
  return 1
}

wait_for '^render process of document [0-9]* unresponsive' 60 || true
wait_for_bar shown 20 || true
sed 's/^/  bar: /' "$work/bar"
expect "the bar shows once the page stayed stuck" "$(head -n1 "$work/bar")" "stuck-bar shown"
expect "it says the page does not respond" \
  "$(grep -c '^control Static [a-z]* [0-9]* [0-9]* This page is not responding$' "$work/bar")" 1
expect "with a Wait button and a Reload button" \
  "$(grep -c -e '^control Button [a-z]* [0-9]* [0-9]* &Wait$' -e '^control Button [a-z]* [0-9]* [0-9]* &Reload$' "$work/bar")" 2

# Wait: the bar goes, and comes back while the page stays stuck.
click_when_armed '&Wait'
wait_for_bar hidden 5 || true
expect "Wait sends the bar away" "$(head -n1 "$work/bar")" "stuck-bar hidden"
wait_for_bar shown 30 || true
expect "it comes back while the page stays stuck" "$(head -n1 "$work/bar")" "stuck-bar shown"

# Reload: the stuck process ends with its web view; a new one loads the same page.
click_when_armed '&Reload'
wait_for "^navigation [0-9]* to $page completed" 30 || true
after_reload=$(log | sed -n '/^controller Close$/,$p')
expect "Reload ends the stuck render process with its web view" \
  "$(log | grep -c '^the stuck render process of document [0-9]* ended with its web view$')" 1
expect "a new web view in the same window" "$(grep -c '^controller made$' <<<"$after_reload")" 1
expect "at the stuck page's address" "$(grep '^Navigate ' <<<"$after_reload")" "Navigate $page"
wait_for_bar hidden 5 || true
expect "the bar goes with the stuck page" "$(head -n1 "$work/bar")" "stuck-bar hidden"
touch "$work/scenario.reloaded"

# F5 while the page is stuck: the program reloads it itself, before any bar.
wait_for '^scenario done' 60 || true
expect "F5 on a stuck page ends its process too" \
  "$(log | grep -c '^the stuck render process of document [0-9]* ended with its web view$')" 2
expect "and loads the page again in a new web view" \
  "$(log | sed -n '/^step key down 116/,$p' | grep -c "^Navigate $page\$")" 1

"$wine_env" run "$prefix" "$reader" close-main >/dev/null 2>&1
wait_for_exit 30
show_run
expect "the program ends with status 0" "$status" 0
[ "$failures" = 0 ]
