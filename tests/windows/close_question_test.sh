#!/usr/bin/env bash
# Closing the window asks the page first, under Wine against the stand-in runtime, which
# models a document's beforeunload handler, the engine's "leave page?" question and a stuck
# page. The road, by MODE:
#   asks       a page with a handler that asks, and the user's input, closed with Alt+F4:
#              the engine's question shows once (a second close meanwhile brings no second
#              one); Stay keeps the program, the window and the page; the next close asks
#              again, and Leave ends the program with status 0
#   none       a page without a handler: the close goes ahead at once, with status 0
#   untouched  a handler that asks on a page the user never touched: no question, status 0
#   stuck      a page whose scripts never complete: the close goes ahead after the page's
#              few seconds, without asking it, with status 0
#   gone       the page's process ends while its question is open: the window goes as asked
#              (the page is not loaded again), with status 0
#   logout     the session ends (WM_QUERYENDSESSION) over a page that asks: the logout
#              waits, the question shows; Leave ends the program with status 0
#   close_question_test.sh WINE-ENV PREFIX READER PROGRAM LOADER SERVICE-HOST MODE
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 reader=$3 program=$4 loader=$5 service_host=$6 mode=$7
[ -n "${DISPLAY:-}" ] || { echo "close_question_test: needs an X display (DISPLAY)" >&2; exit 1; }

use_work_folder
make_app_folder "$work/app" "$program" "$loader"
unset VIMLO_STAND_IN_VERSIONS
read_screen() { "$wine_env" run "$prefix" "$reader" "$@" 2>/dev/null | tr -d '\r'; }
running() { kill -0 "$app_pid" 2>/dev/null && echo yes || echo no; }
questions() { log | grep -c '^leave-page question shown' || true; }
checks() { log | grep '^ExecuteScript ' | grep -c '^ExecuteScript 0$' || true; }
close_address=http://casement.localhost/?closing

start_against_stand_in "$wine_env" "$prefix"
wait_for_first_navigation
app="https://$service_host/app/?desktop=1"
{
  echo "navigate $app"
  case $mode in
    asks | logout | gone) printf '%s\n' 'beforeunload asks' interact ;;
    untouched) echo 'beforeunload asks' ;;
    stuck) printf '%s\n' 'beforeunload asks' interact stuck ;;
  esac
  echo "await first-close"
  if [ "$mode" = asks ]; then
    printf '%s\n' 'answer stay' 'await second-close' 'answer leave'
  elif [ "$mode" = logout ]; then
    echo 'answer leave'
  elif [ "$mode" = gone ]; then
    echo 'process-failed render'
  fi
  echo "wait 10000"
} >"$work/scenario.part"
mv "$work/scenario.part" "$work/scenario"

if ! wait_for '^step await first-close' 60; then
  echo "FAIL the scenario did not reach the close"
  show_run
  exit 1
fi
expect "the service's page is shown" "$(log | grep -c "^navigation [0-9]* to $app completed")" 1

case $mode in
  asks)
    # Alt+F4 typed into the window, as the user closes it.
    xdotool windowfocus --sync "$(xdotool search --name '^Zorvel Vimlo$' | head -n1)"
    xdotool key alt+F4
    wait_for '^leave-page question shown' 10 || true
    expect "Alt+F4 asks the page: the engine's question shows" "$(questions)" 1
    expect "after a check that the page answers, then one that sees the question settle" \
      "$(checks)" 2
    # A second close request while the question is open.
    read_screen close-main
    sleep 1
    expect "a second close meanwhile brings no second check or question" \
      "$(checks)$(questions)" 21
    expect "and the program waits for the answer" "$(running)" yes
    touch "$work/scenario.first-close"

    wait_for '^step await second-close' 30 || true
    sleep 1
    expect "Stay: the navigation that asked is dropped" \
      "$(log | grep -c "^navigation to $close_address dropped: the page stays")" 1
    expect "Stay keeps the program running" "$(running)" yes
    expect "Stay keeps the window" "$(read_screen main-windows)" "main-windows 1"
    expect "Stay keeps the web view" "$(read_screen webview-hosts)" "webview-hosts 1"
    expect "Stay keeps the page: no other document came" \
      "$(log | grep '^document [0-9]* is ' | tail -n 1)" "document 2 is $app"
    read_screen close-main
    wait_for '^leave-page question shown.*' 10 || true
    sleep 0.5
    expect "the next close asks again" "$(questions)" 2
    touch "$work/scenario.second-close"
    ;;
  gone)
    read_screen close-main
    wait_for '^leave-page question shown' 10 || true
    expect "the page is asked" "$(questions)" 1
    touch "$work/scenario.first-close"
    ;;
  logout)
    answer=$(read_screen end-session)
    expect "the logout waits while the page is asked" "$answer" "end-session 0"
    wait_for '^leave-page question shown' 10 || true
    expect "the page is asked" "$(questions)" 1
    expect "the program keeps running until the answer" "$(running)" yes
    touch "$work/scenario.first-close"
    ;;
  *)
    read_screen close-main
    touch "$work/scenario.first-close"
    ;;
esac

wait_for_exit 15
show_run
expect "the program ends with status 0" "$status" 0
expect "every runtime object was released by the end" \
  "$(log | sed -n 's/^objects alive at exit: //p')" none
expect "no call outside what the runtime offers or on the wrong thread" \
  "$(log | grep -c -e '^unexpected call' -e ' refused' || true)" 0
left=$(log | grep -c "^navigation [0-9]* to $close_address completed" || true)
expect "the page is never replaced by the asking navigation" "$left" 0
case $mode in
  asks | logout)
    expect "Leave: the asking navigation starts and the host cancels it" \
      "$(log | sed -n '/^leave-page question answered: leave/,$p' | grep -c '^navigation [0-9]* cancelled by the host')" 1
    ;;
  gone)
    expect "a page gone while asked is not loaded again" "$(log | grep -c '^Reload' || true)" 0
    ;;
  none | untouched)
    expect "the page is asked, no question shows" "$(questions)" 0
    expect "the page lets go: the asking navigation starts and is cancelled" \
      "$(log | grep -c '^navigation [0-9]* cancelled by the host')" 1
    if [ "$mode" = untouched ]; then
      expect "a page the user never touched cannot ask" \
        "$(log | grep -c 'asks, but the user never interacted: no question')" 1
    fi
    ;;
  stuck)
    expect "the check waits on the stuck page" \
      "$(log | grep -c '^script waits in document 2 (stuck): 0$')" 1
    expect "a stuck page is not asked: the close goes ahead without it" \
      "$(log | grep -c "^Navigate $close_address" || true)$(questions)" 00
    ;;
esac
[ "$failures" = 0 ]
