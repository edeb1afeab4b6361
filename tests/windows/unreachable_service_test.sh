#!/usr/bin/env bash
# A lost service, under Wine against the stand-in runtime: a navigation that ends without
# any HTTP answer shows the host's own page (the Linux one, in the user's language, naming
# the service, with a Retry) in place of the engine's; the page is asked to probe again on
# the backoff and, once the service answers, loads the address that failed. A certificate
# refused is said as such, with no way past it; F5 on the page loads the failed address; a
# download, a cancelled navigation or one replaced by another still under way shows nothing
# of the host's.
#   unreachable_service_test.sh WINE-ENV PREFIX READER PROGRAM LOADER SERVICE-HOST
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 reader=$3 program=$4 loader=$5 service_host=$6
[ -n "${DISPLAY:-}" ] || { echo "unreachable_service_test: needs an X display (DISPLAY)" >&2; exit 1; }

use_work_folder
make_app_folder "$work/app" "$program" "$loader"
unset VIMLO_STAND_IN_VERSIONS
start_against_stand_in "$wine_env" "$prefix"
wait_for_first_navigation
app="https://$service_host/app/"
cat >"$work/scenario.part" <<SCENARIO
wait 500
navigation-start $app?older
navigation-start $app?newer
navigation-end last failed 12
navigation-commit
navigation-start $app?file
navigation-end last download
navigation-start $app?stopped
navigation-end last cancelled
navigation-start $app?lost
navigation-end last failed 12
await probed
service up
wait 9000
navigation-start $app?insecure
navigation-end last failed 5
wait 1000
key down 116
wait 1000
SCENARIO
mv "$work/scenario.part" "$work/scenario"

# The page probes on its own, a couple of seconds after it shows, while nothing answers.
if wait_for '^the host.s page probes ' 30; then
  touch "$work/scenario.probed"
fi
wait_for '^scenario done' 60 || true
"$wine_env" run "$prefix" "$reader" close-main >/dev/null 2>&1 || true
wait_for_exit 30
show_run

lost_to_probe=$(log | sed -n '/^step navigation-start .*?lost$/,/^step service up$/p')
first=$(grep '^NavigateToString ' <<<"$lost_to_probe" | head -n1)
has() { grep -cF -- "$1" <<<"$2" || true; }

expect "a failure while another navigation is under way, a download or a cancel shows nothing" \
  "$(log | sed -n '/^step navigation-start .*?older$/,/^step navigation-start .*?lost$/p' | grep -c '^NavigateToString ' || true)" 0
expect "a navigation without an answer shows the host's page" \
  "$(grep -c '^NavigateToString ' <<<"$lost_to_probe")" 1
expect "the page of the user's language" "$(has '<html lang="en" dir="ltr">' "$first")" 1
expect "it says the service cannot be reached" "$(has '<h2>Cannot reach the service</h2>' "$first")" 1
expect "naming the service" "$(has "<bdi dir=\"ltr\">$service_host</bdi>" "$first")" 1
expect "with a Retry button, focused for the keyboard" \
  "$(has '<button id="retry" autofocus>Retry</button>' "$first")" 1
expect "for the address that failed" "$(has "data-failed=\"$app?lost\"" "$first")" 1
expect "the page becomes the document shown" \
  "$(grep -c '^navigation [0-9]* to about:blank completed$' <<<"$lost_to_probe")" 1
expect "it probes the service as the start page does while nothing answers" \
  "$(grep -c "^the host's page probes https://$service_host/v1/ping?t=: no answer\$" <<<"$lost_to_probe")" 1

after_up=$(log | sed -n '/^step service up$/,/^step navigation-start .*?insecure$/p')
expect "once the service answers, the page loads the address that failed" \
  "$(grep -c "^the host's page probes https://$service_host/v1/ping?t=: the service answers; it loads $app?lost\$" <<<"$after_up")" 1
expect "and that address is shown, not the application's root" \
  "$(grep '^navigation [0-9]* to ' <<<"$after_up" | sed 's/^navigation [0-9]* //')" "to $app?lost completed"

insecure=$(log | sed -n '/^step navigation-end last failed 5$/,$p' | grep '^NavigateToString ' || true)
expect "a refused certificate is said as such" \
  "$(has '<h2>The connection is not secure</h2>' "$insecure")" 1
expect "with no way past it: the Retry button only, no link" \
  "$(grep -o -e '<button' -e '<a ' <<<"$insecure" | tr '\n' ' ')" "<button "
expect "F5 on the host's page loads the address that failed" \
  "$(log | sed -n '/^step key down 116$/,/^scenario done$/p' | grep '^Navigate ')" "Navigate $app?insecure"
expect "the network's return is watched" \
  "$(tr -d '\r' <"$work/err" | grep -c "network's return is not watched" || true)" 0
expect "the program ends with status 0" "$status" 0
[ "$failures" = 0 ]
