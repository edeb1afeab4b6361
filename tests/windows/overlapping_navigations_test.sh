#!/usr/bin/env bash
# Navigations that overlap, under Wine against the stand-in runtime: while any main-frame
# navigation is under way, the host sends no script (it would run in the next document),
# whichever navigation's end the engine reports first; once each has ended, committed,
# failed, turned into a download or been superseded, replies run in the document shown.
#   overlapping_navigations_test.sh WINE-ENV PREFIX PROGRAM LOADER SERVICE-HOST
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 program=$3 loader=$4 service_host=$5
[ -n "${DISPLAY:-}" ] || { echo "overlapping_navigations_test: needs an X display (DISPLAY)" >&2; exit 1; }

use_work_folder
make_app_folder "$work/app" "$program" "$loader"
unset VIMLO_STAND_IN_VERSIONS
start_against_stand_in "$wine_env" "$prefix"
wait_for_first_navigation
key=$(bridge_keys)
app="https://$service_host/app/"
message() { # SOURCE CALLBACK: the version call; a refused one is answered on CALLBACK + 1
  echo "message $1 | {\"cmd\":\"plugin:app|version\",\"callback\":$2,\"error\":$(($2 + 1)),\"payload\":{},\"options\":{\"headers\":{}},\"__CASEMENT_INVOKE_KEY__\":\"$key\"}"
}

cat >"$work/scenario.part" <<SCENARIO
navigation-start $app?first
navigation-start $app?second
navigation-end first cancelled
$(message http://casement.localhost/ 101)
wait 500
navigation-commit
wait 500
navigation-start $app?third
navigation-start $app?fourth
navigation-end last failed 12
$(message "$app?second" 103)
wait 500
navigation-end first cancelled
$(message "$app?second" 105)
wait 500
navigation-start $app?download
navigation-end last download
$(message "$app?second" 107)
wait 500
navigation-start $app?fifth
navigation-start $app?sixth
navigation-commit
$(message "$app?sixth" 109)
wait 500
close-request
SCENARIO
mv "$work/scenario.part" "$work/scenario"
wait_for '^scenario done' 60 || true
wait_for_exit 10
show_run

sent() { log | grep '^ExecuteScript ' | grep -c "$1" || true; }
ran_in() { log | grep "^script ran in document $1: " | grep -c "$2" || true; }
expect "a reply made while a second navigation is under way is not sent" "$(sent '_10[12]')" 0
expect "and nothing of the start page runs in the next document" "$(ran_in 2 '_10[12]')" 0
expect "a failed navigation leaves the older one under way: its reply is not sent either" \
  "$(sent '_10[34]')" 0
expect "once both ended, a reply runs in the document shown" "$(ran_in 2 '_106.*not allowed by ACL')" 1
expect "a navigation that turned into a download leaves the page settled" \
  "$(ran_in 2 '_108.*not allowed by ACL')" 1
expect "a commit settles the page although the superseded one ends later" \
  "$(ran_in 3 '_110.*not allowed by ACL')" 1
expect "the superseded navigation's end came after the commit" \
  "$(log | grep -c '^navigation [0-9]* to .*fifth ended without a document (superseded' || true)" 1
[ "$failures" = 0 ]
