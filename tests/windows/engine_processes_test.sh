#!/usr/bin/env bash
# The engine's processes end under the program, under Wine against the stand-in runtime. A
# reply sent while the start page hands over to the service never runs in the service's
# page; a render-process exit reloads the page; a browser-process exit makes a new
# environment, controller and web view in the same window, which go on as the first did
# (start page, bridge calls, hand-over); a third exit within the minute ends the program
# through the fatal path.
#   engine_processes_test.sh WINE-ENV PREFIX PROGRAM LOADER SERVICE-HOST
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 program=$3 loader=$4 service_host=$5
[ -n "${DISPLAY:-}" ] || { echo "engine_processes_test: needs an X display (DISPLAY)" >&2; exit 1; }

use_work_folder
make_app_folder "$work/app" "$program" "$loader"
unset VIMLO_STAND_IN_VERSIONS
start_against_stand_in "$wine_env" "$prefix"
wait_for_first_navigation
key=$(bridge_keys)
app="https://$service_host/app/?desktop=1"
call() { # ORIGIN CALLBACK: the start page's version call
  echo "request POST http://ipc.localhost/plugin%3Aapp%7Cversion | Origin: $1 | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: $2 | Casement-Error: $(($2 + 1)) | body {}"
}
message() { # SOURCE CALLBACK
  echo "message $1 | {\"cmd\":\"plugin:app|version\",\"callback\":$2,\"error\":$(($2 + 1)),\"payload\":{},\"options\":{\"headers\":{}},\"__CASEMENT_INVOKE_KEY__\":\"$key\"}"
}

cat >"$work/scenario.part" <<SCENARIO
$(message http://casement.localhost/ 101)
wait 500
navigation-start $app
$(message http://casement.localhost/ 103)
wait 500
navigation-commit
wait 500
navigate http://casement.localhost/
process-failed render
wait 1000
await reloaded
process-failed browser
await remade
request GET http://casement.localhost/
$(call http://casement.localhost 105)
settle 5000
$(message http://casement.localhost/ 107)
navigate $app
$(message "$app" 109)
wait 500
process-failed render
wait 5000
SCENARIO
mv "$work/scenario.part" "$work/scenario"

# The page's own navigation is the reload; then the whole engine again, at the first address.
if wait_for '^step await reloaded' 60; then
  touch "$work/scenario.reloaded"
fi
if wait_for '^step await remade' 60 && wait_for '^controller closed: the browser process ended' 10; then
  for _ in $(seq 300); do
    log | sed -n '/^controller closed: the browser process ended/,$p' |
      grep -q '^navigation .* to http://casement.localhost/ completed' && break
    sleep 0.1
  done
  touch "$work/scenario.remade"
fi
wait_for_exit 60
show_run

# Before the exits: a reply for the start page never reaches the next document.
ran() { log | grep '^script ran in document' | grep -c "$1" || true; }
expect "a reply sent while the start page shows runs there" \
  "$(log | grep '^script ran in document 1: ' | grep -c '_101' || true)" 1
expect "a reply sent between NavigationStarting and ContentLoading runs nowhere" \
  "$(ran '_10[34]')$(log | grep '^ExecuteScript ' | grep -c '_10[34]' || true)" 00
expect "no script of the start page ran in the service's page" \
  "$(log | sed '/^controller closed/q' | grep -c '^script ran in document 2: ' || true)" 0

# A render-process exit: the page loads again.
after_render=$(log | sed -n '/^render process ended/,/^browser process ended/p')
expect "the render-process exit reloads the page shown" \
  "$(grep -c '^Reload http://casement.localhost/$' <<<"$after_render")" 1
expect "and the reload is a navigation of its own, to the same page" \
  "$(grep -c '^navigation [0-9]* to http://casement.localhost/ completed$' <<<"$after_render")" 1

# A browser-process exit: a new environment, controller and web view in the same window,
# with the same scripts and filters, at the window's first address.
after_browser=$(log | sed -n '/^controller closed: the browser process ended/,$p')
expect "the closed controller is not asked for anything" \
  "$(log | grep -c ' refused' || true)" 0
expect "a new controller is made in the host's child window of the same window" \
  "$(grep -c '^CreateCoreWebView2ControllerWithOptions parent=casement-webview-host child visible clip-children at .* in casement-window ' <<<"$after_browser")" 1
expect "from a new environment: the old one's browser process is gone" \
  "$(grep -c '^controller made$' <<<"$after_browser")" 1
expect "the new environment uses the same profile folder, where the engine keeps cookies" \
  "$(log | sed -n 's/^CreateCoreWebView2EnvironmentWithOptions .* userDataFolder=//p' | sort | uniq -c | sed 's/^ *//')" \
  "2 C:\\users\\$(id -un)\\AppData\\Local\\com.zorvel.vimlo"
scripts_before=$(log | sed -n '/^controller closed/q; /^AddScriptToExecuteOnDocumentCreated id=[0-9]* bytes/p' | wc -l)
expect "the same scripts again" \
  "$(grep -c '^AddScriptToExecuteOnDocumentCreated id=[0-9]* bytes' <<<"$after_browser")" "$scripts_before"
expect "with the same bridge key" \
  "$(grep '^AddScriptToExecuteOnDocumentCreated id=3 bytes' <<<"$after_browser" | grep -c -F "\"$key\"")" 1
expect "the same request filters" \
  "$(grep -c '^AddWebResourceRequestedFilterWithRequestSourceKinds ' <<<"$after_browser")" 2
expect "and the window's first address" "$(grep '^Navigate ' <<<"$after_browser")" \
  "Navigate http://casement.localhost/"
# The road goes on in the new web view.
expect "the start page is served again" \
  "$(grep -c '^answer [0-9]* status=200 reason="OK" headers="Access-Control-Allow-Origin: http://casement.localhost\\nContent-Type: text/html' <<<"$after_browser")" 1
expect "the start page's bridge call is answered" \
  "$(grep '^answer ' <<<"$after_browser" | grep -c 'Casement-Response: ok')" 1
expect "its message-channel reply runs in its document" \
  "$(ran '_107.*"[0-9]*\.[0-9]*\.[0-9]*"')" 1
expect "the hand-over to the service goes ahead" \
  "$(grep -c "^navigation [0-9]* to $app completed" <<<"$after_browser")" 1
expect "the service's page gets the refusal" "$(ran '_110.*not allowed by ACL')" 1

# The third exit within the minute: the fatal path, not a loop.
expect "a third exit ends the program with the fail-fast status" "$status" 9
expect "with the one message, last on standard error" \
  "$(tr -d '\r' <"$work/err" | grep -v '^[0-9a-f]*:trace:' | tail -n 1)" \
  "error while running Zorvel Vimlo: the web view's engine keeps failing: 3 process exits within 60 seconds"
expect "the third exit made nothing again" \
  "$(log | tac | sed '/^render process ended/q' | grep -c -e '^Reload' -e '^controller made' || true)" 0
[ "$failures" = 0 ]
