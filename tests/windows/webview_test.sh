#!/usr/bin/env bash
# The program's whole road under Wine against the stand-in runtime: the web view is made in
# the host child window, the settings, filters and scripts reach the runtime in order, the
# start page loads, the engine's requests, messages, new-window and close requests are
# answered as the host must, focus changes reach the page's listeners, a page's full screen
# takes the window's monitor, and closing the window ends the program with status 0 with
# every runtime object released. With "older", the runtime offers only older interface
# versions (environment 9, web view 12, settings 4) and the host must do without the rest.
#   webview_test.sh WINE-ENV PREFIX READER PROGRAM LOADER START-PAGE SERVICE-HOST [older]
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 reader=$3 program=$4 loader=$5 page=$6 service_host=$7
runtime=${8:-current}
[ -n "${DISPLAY:-}" ] || { echo "webview_test: needs an X display (DISPLAY)" >&2; exit 1; }

use_work_folder
make_app_folder "$work/app" "$program" "$loader"
if [ "$runtime" = older ]; then
  export VIMLO_STAND_IN_VERSIONS="environment=9 webview=12 settings=4"
else
  unset VIMLO_STAND_IN_VERSIONS
fi
# Dark apps: the profile's colour scheme follows the system's.
"$wine_env" run "$prefix" reg add \
  'HKCU\Software\Microsoft\Windows\CurrentVersion\Themes\Personalize' \
  /v AppsUseLightTheme /t REG_DWORD /d 0 /f >/dev/null 2>&1

read_screen() { "$wine_env" run "$prefix" "$reader" "$@" 2>/dev/null | tr -d '\r'; }
line_of() { log | grep -n -m1 -e "$1" | cut -d: -f1; }

start_against_stand_in "$wine_env" "$prefix"
wait_for_first_navigation

injected_scripts >"$work/scripts"
script() { sed -n "${1}p" "$work/scripts"; }
key=$(bridge_keys)
expect "the invocation script holds one 20-character Z85 key" "$(wc -w <<<"$key")" 1
wrong="${key:1}x"
[ "$wrong" != "$key" ] || wrong="${key:1}y"

cat >"$work/scenario.part" <<SCENARIO
request GET http://casement.localhost/
request GET http://casement.localhost/missing/file.css?x=1#top
request POST http://ipc.localhost/plugin%3Aapp%7Cversion | Origin: https://$service_host | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 11 | Casement-Error: 12 | body {}
request POST http://ipc.localhost/plugin%3Aapp%7Cversion | Origin: http://casement.localhost | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 13 | Casement-Error: 14 | body {}
request POST http://ipc.localhost/plugin%3Aapp%7Cversion | Origin: http://casement.localhost | Content-Type: application/json | Casement-Invoke-Key: $wrong | Casement-Callback: 15 | Casement-Error: 16 | body {}
request POST http://ipc.localhost/plugin%3Aevent%7Clisten | Origin: http://casement.localhost | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 19 | Casement-Error: 20 | body {"event":"casement://blur","target":{"kind":"Any"},"handler":42}
request POST http://ipc.localhost/plugin%3Aevent%7Clisten | Origin: http://casement.localhost | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 21 | Casement-Error: 22 | body {"event":"casement://focus","target":{"kind":"Any"},"handler":43}
request POST http://ipc.localhost/plugin%3Aapp%7Cversion | Origin: https://$service_host | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 31 | Casement-Error: 32 | content withheld
request POST http://ipc.localhost/plugin%3Aapp%7Cversion | Origin: http://casement.localhost | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 33 | Casement-Error: 34 | content unreadable
request POST http://ipc.localhost/plugin%3Aapp%7Cversion | Origin: http://casement.localhost | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 35 | Casement-Error: 36 | content withheld
request POST http://ipc.localhost/plugin%3Aapp%7Cversion | Origin: https://casement.localhost:8443 | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 37 | Casement-Error: 38 | body {}
request POST http://ipc.localhost/plugin%3Aapp%7Cversion | Origin: http://casement.localhost:8080 | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 39 | Casement-Error: 40 | body {}
request POST http://ipc.localhost/plugin%3Aapp%7Cversion | Origin: https://casement.localhost | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 41 | Casement-Error: 42 | body {}
request POST http://ipc.localhost/plugin%3Aapp%7Cversion | Origin: http://casement.localhost | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 49 | Casement-Error: 50 | content missing
request POST http://ipc.localhost/plugin%3Aapp%7Cversion | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 51 | Casement-Error: 52 | body {}
request POST http://ipc.localhost/plugin%3Aapp%7Cversion | Origin: https://$service_host | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 53 | Casement-Error: 54 | content missing | preflight
request POST http://ipc.localhost/plugin%3Aapp%7Cversion | Origin: http://casement.localhost | Casement-Invoke-Key: $key | Casement-Callback: 55 | Casement-Error: 56 | content missing
request GET http://casement.localhost/ | from same-origin-frame
request GET http://casement.localhost/ | from cross-origin-frame
request GET http://casement.localhost/ | from shared-worker
request GET http://casement.localhost/ | from service-worker
settle 5000
navigate https://casement.localhost:8443/
navigate http://x@casement.localhost/
navigate http://casement.localhost:8080/
frame-navigate https://casement.localhost:8443/frame
frame-navigate https://$service_host/frame
focus lost
wait 300
focus gained
wait 300
message https://$service_host/app/?desktop=1 | {"cmd":"plugin:window|inner_size","callback":17,"error":18,"payload":{},"options":{"headers":{}},"__CASEMENT_INVOKE_KEY__":"$key"}
message http://casement.localhost/ | {"cmd":"plugin:app|version","callback":45,"error":46,"payload":{},"options":{"headers":{}},"__CASEMENT_INVOKE_KEY__":"$key"}
navigate https://$service_host/app/?desktop=1
message http://casement.localhost/ | {"cmd":"plugin:app|version","callback":23,"error":24,"payload":{},"options":{"headers":{}},"__CASEMENT_INVOKE_KEY__":"$key"}
message https://$service_host/app/?desktop=1 | {"cmd":"plugin:window|inner_size","callback":47,"error":48,"payload":{},"options":{"headers":{}},"__CASEMENT_INVOKE_KEY__":"$key"}
wait 500
title A page's own title
new-window https://$service_host/elsewhere
fullscreen on
wait 500
await full-screen-seen
fullscreen off
wait 500
await window-back
request POST http://ipc.localhost/plugin%3Amenu%7Cnew | Origin: http://casement.localhost | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 25 | Casement-Error: 26 | body {"kind":"Menu","options":{"items":[{"id":"open","text":"Open","accelerator":"CmdOrCtrl+O"}]}}
request POST http://ipc.localhost/plugin%3Amenu%7Cset_as_window_menu | Origin: http://casement.localhost | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 27 | Casement-Error: 28 | body {"rid":2}
request POST http://ipc.localhost/plugin%3Aevent%7Clisten | Origin: http://casement.localhost | Content-Type: application/json | Casement-Invoke-Key: $key | Casement-Callback: 29 | Casement-Error: 30 | body {"event":"casement://menu-event","target":{"kind":"Any"},"handler":44}
settle 5000
key down O ctrl
key down P ctrl
key up O ctrl
key down O
wait 300
await keys-typed
wait 500
close-request
wait 500
SCENARIO
before=$(read_screen main-placement)
mv "$work/scenario.part" "$work/scenario"

# A page element in full screen puts the window over its whole monitor; leaving it brings
# the window back to where it was.
if wait_for '^step await full-screen-seen' 60; then
  during=$(read_screen main-placement)
  touch "$work/scenario.full-screen-seen"
  expect "full screen: the window covers its monitor" "$(cut -d' ' -f2-5 <<<"$during")" \
    "$(cut -d' ' -f7-10 <<<"$during")"
fi
if wait_for '^step await window-back' 60; then
  expect "full screen left: the window is back in its place" "$(read_screen main-placement)" \
    "$before"
  touch "$work/scenario.window-back"
fi
# A key typed into the window (the engine view's child window has the focus).
if wait_for '^step await keys-typed' 60; then
  xdotool key --window "$(xdotool search --name '^Zorvel Vimlo$' | head -n1)" ctrl+o || true
  sleep 1
  touch "$work/scenario.keys-typed"
fi
if ! wait_for '^scenario done' 60; then
  echo "FAIL the scenario did not finish"
  show_run
  exit 1
fi

expect "the page's close request leaves the program running" \
  "$(kill -0 "$app_pid" 2>/dev/null && echo yes || echo no)" yes
expect "the page's close request leaves the window main" "$(read_screen main-windows)" \
  "main-windows 1"
expect "the page's close request takes the web view's host window" \
  "$(read_screen webview-hosts)" "webview-hosts 0"
expect "the window's title does not follow the page's" \
  "$(xdotool search --name '^Zorvel Vimlo$' 2>/dev/null | wc -l)" 1
expect "the engine's view went with it" "$(log | grep -c '^engine view window destroyed')" 1

read_screen close-main
wait_for_exit 10
show_run
expect "closing the window ends the program with status 0" "$status" 0
expect "every runtime object was released by the end" \
  "$(log | sed -n 's/^objects alive at exit: //p')" none
expect "no call outside what the runtime offers or on the wrong thread" \
  "$(log | grep -c -e '^unexpected call' -e ' refused' || true)" 0

# Making the web view.
if [ "$runtime" = older ]; then
  made=$(log | sed -n 's/^CreateCoreWebView2Controller parent=//p')
else
  made=$(log | sed -n 's/^CreateCoreWebView2ControllerWithOptions parent=//p')
  expect "the controller is not in private mode" "${made##* in casement-window }" \
    'ProfileName="" IsInPrivateModeEnabled=0'
  made=${made%% ProfileName=*}
fi
size=$(sed -n 's/.* of \(0,0,[0-9]*,[0-9]*\) in .*/\1/p' <<<"$made")
expect "the controller is made in the host child window, filling the window's client area" \
  "$made" "casement-webview-host child visible clip-children at $size of $size in casement-window"
expect "the profile's colour scheme is the system's (dark)" \
  "$(log | grep -c '^profile put_PreferredColorScheme 2$')" "$([ "$runtime" = older ] && echo 0 || echo 1)"

settings="IsStatusBarEnabled 0
AreDefaultContextMenusEnabled 1
IsZoomControlEnabled 0
AreDevToolsEnabled 0
IsScriptEnabled 1
IsGeneralAutofillEnabled 1
IsPinchZoomEnabled 0
IsSwipeNavigationEnabled 0
IsNonClientRegionSupportEnabled 1"
[ "$runtime" = older ] && settings=$(head -n 6 <<<"$settings")
expect "the settings, in the table's order (none the runtime lacks)" \
  "$(log | sed -n 's/^settings put_//p')" "$settings"

if [ "$runtime" = older ]; then
  filters='AddWebResourceRequestedFilter http://casement.* context=0
AddWebResourceRequestedFilter http://ipc.* context=0'
else
  filters='AddWebResourceRequestedFilterWithRequestSourceKinds http://casement.* context=0 kinds=0xffffffff
AddWebResourceRequestedFilterWithRequestSourceKinds http://ipc.* context=0 kinds=0xffffffff'
fi
expect "the request filters of both schemes, all contexts and sources" \
  "$(log | grep '^AddWebResourceRequestedFilter' | sort)" "$filters"

expect "the channel script comes first and hands texts to the engine's channel" \
  "$(script 1 | grep -c 'window\.chrome\.webview\.postMessage(' || true)" 1
expect "the shell-flag script comes second" "$(script 2 | grep -c 'isCasement' || true)" 1
expect "at least the five scripts of the bridge" "$([ "$(wc -l <"$work/scripts")" -ge 5 ] && echo yes)" yes
first_filter=$(line_of '^AddWebResourceRequestedFilter')
second_script=$(line_of '^AddScriptToExecuteOnDocumentCreated id=2 ')
expect "the channel script before the filters, the other scripts after them" \
  "$([ "$(line_of '^AddScriptToExecuteOnDocumentCreated id=1 ')" -lt "$first_filter" ] &&
    [ "$first_filter" -lt "$second_script" ] && echo yes)" yes
count=$(wc -l <"$work/scripts")
in_turn=yes
for id in $(seq 2 $((count - 1))); do
  [ "$(line_of "^AddScriptToExecuteOnDocumentCreated id=$id completes")" -lt \
    "$(line_of "^AddScriptToExecuteOnDocumentCreated id=$((id + 1)) ")" ] || in_turn=no
done
expect "each script waits for the one before it" "$in_turn" yes
expect "one navigation, to the local origin's root, after the last script" \
  "$(log | grep '^Navigate ')" "Navigate http://casement.localhost/"
expect "the navigation comes after the last injection completed" \
  "$([ "$(line_of "^AddScriptToExecuteOnDocumentCreated id=$count completes")" -lt \
    "$(line_of '^Navigate ')" ] && echo yes)" yes
after_navigation=$(log | sed -n '/^Navigate /,$p')
expect "then visible" "$(grep -c '^controller put_IsVisible 1$' <<<"$after_navigation")" 1
expect "then the keyboard focus, programmatically" \
  "$(grep -c '^controller MoveFocus 0$' <<<"$after_navigation")" 1
expect "the bounds are the host window's client area" \
  "$(log | sed -n '/^step request POST .*menu%7Cnew/q; s/^controller put_Bounds //p' | tail -n 1)" "$size"
with_bar=$(log | sed -n 's/^controller put_Bounds //p' | tail -n 1)
expect "a menu bar takes its height from the page, not its width" \
  "$([ "${with_bar%,*}" = "${size%,*}" ] && [ "${with_bar##*,}" -lt "${size##*,}" ] && echo yes)" yes
expect "the host takes the drops from the engine's view" \
  "$(log | grep -e '^engine drop target')" "engine drop target revoked"
expect "focus changes are watched" \
  "$(log | grep -c -e '^add_GotFocus' -e '^add_LostFocus')" 2

# The engine's requests.
answer() { log | sed -n "s/^answer $1 //p"; }
body() { cat "$work/log.body-$1" 2>/dev/null || true; }
page_headers='Access-Control-Allow-Origin: http://casement.localhost\nContent-Type: text/html\n'
for request in 1 2; do
  expect "request $request gets the start page" \
    "$(answer "$request" | sed 's/ body-bytes=.*//')" "status=200 reason=\"OK\" headers=\"$page_headers\""
  expect "request $request: the body is the build's start page" \
    "$(cmp -s "$work/log.body-$request" "$page" && echo same || echo differs)" same
done
bridge_headers='Content-Type: application/json\nCasement-Response: MARKER\nAccess-Control-Allow-Origin: *\nAccess-Control-Expose-Headers: Casement-Response\n'
expect "a remote page's bridge call is refused" \
  "$(answer 3 | sed 's/ body-bytes=.*//')" "status=200 reason=\"OK\" headers=\"${bridge_headers/MARKER/error}\""
expect "with the refusal text" "$(body 3)" '"Command plugin:app|version not allowed by ACL"'
expect "the start page's bridge call is answered" \
  "$(answer 4 | sed 's/ body-bytes=.*//')" "status=200 reason=\"OK\" headers=\"${bridge_headers/MARKER/ok}\""
expect "with the version as a JSON string" "$(body 4 | grep -cE '^"[0-9]+\.[0-9]+\.[0-9]+"$' || true)" 1
expect "a call with the wrong key gets no answer" \
  "$(log | sed -n 's/^still without an answer: //p' | sort -u)" "[5 http://ipc.localhost/plugin%3Aapp%7Cversion]"
expect "and one diagnostic line" "$(tr -d '\r' <"$work/err" | grep -ci 'key' || true)" 1
# A body is asked for only for a call that runs: never for a refused or dropped one.
expect "the bodies of the refused and the dropped calls are never asked for" \
  "$(log | grep -cE '^request (3|5|8) content asked for' || true)" 0
expect "a refused call with a body the engine cannot hand over gets its refusal" \
  "$(body 8)" '"Command plugin:app|version not allowed by ACL"'
error_answer='status=500 reason="Internal Server Error" headers="Content-Type: text/plain\nAccess-Control-Allow-Origin: *\nAccess-Control-Expose-Headers: Casement-Response\n"'
# A call whose body the engine fails to hand over, or withholds although its headers
# announce it, is never a call with empty arguments, nor an error answer: it fails as the
# network would (no CORS headers), and the page's script sends it over the message channel.
for request in 9 10 14; do
  expect "request $request: a body the engine does not hand over fails the request" \
    "$(answer "$request")" 'status=502 reason="Bad Gateway" headers="" no-body'
done
expect "request 15: a call without an Origin is no call" \
  "$(answer 15 | sed 's/ body-bytes=.*//')$(body 15)" "${error_answer}missing Origin header"
expect "request 16: a preflight is answered with the bridge's headers" \
  "$(answer 16 | sed 's/ body-bytes=.*//')" \
  'status=200 reason="OK" headers="Access-Control-Allow-Headers: *\nAccess-Control-Allow-Origin: *\nAccess-Control-Expose-Headers: Casement-Response\n" no-body'
expect "request 17: the remote call after it is refused without its body being asked for" \
  "$(body 17)$(log | grep -c '^request 17 content asked for' || true)" \
  '"Command plugin:app|version not allowed by ACL"0'
expect "request 18: a call with no body and no type keeps running with no arguments" \
  "$(answer 18 | grep -c 'Casement-Response: ok')" 1
frames="request 19 GET http://casement.localhost/ raised
request 20 GET http://casement.localhost/ raised
request 21 GET http://casement.localhost/ raised
request 22 GET http://casement.localhost/ raised"
if [ "$runtime" = older ]; then
  # The old filter sees the main frame and frames of its origin only.
  frames="request 19 GET http://casement.localhost/ raised
request 20 GET http://casement.localhost/ matches no filter: it goes on to the network
request 21 GET http://casement.localhost/ matches no filter: it goes on to the network
request 22 GET http://casement.localhost/ matches no filter: it goes on to the network"
fi
expect "the host's names are filtered for every frame and worker the runtime can name" \
  "$(log | grep -E '^request (19|20|21|22) GET')" "$frames"
expect "an older runtime's narrower filter is said once on standard error" \
  "$(tr -d '\r' <"$work/err" | grep -c 'too old to filter' || true)" \
  "$([ "$runtime" = older ] && echo 1 || echo 0)"
expect "every script is sent with a completion handler" \
  "$(log | grep -c '^ExecuteScript refused' || true)" 0
expect "the start page's listeners are registered" \
  "$(answer 6 | grep -c 'Casement-Response: ok')$(answer 7 | grep -c 'Casement-Response: ok')" 11
between() { log | sed -n "/^step $1/,/^step $2/p" | grep '^ExecuteScript ' | grep -c "$3" || true; }
expect "the view losing the focus reaches the page as the window's blur" \
  "$(between 'focus lost' 'focus gained' 'casement://blur')$(between 'focus lost' 'focus gained' 'casement://focus')" 10
expect "the view gaining the focus reaches the page as the window's focus" \
  "$(between 'focus gained' 'message' 'casement://focus')$(between 'focus gained' 'message' 'casement://blur')" 10
# Other forms of the host's origins would be served by whatever listens on loopback.
expect "navigations to other forms of the local origin are cancelled by the host" \
  "$(log | grep -E '^navigation [234] ')" "navigation 2 cancelled by the host
navigation 3 cancelled by the host
navigation 4 cancelled by the host"
expect "so are a frame's; a frame of the service goes ahead" "$(log | grep '^frame navigation')" \
  "frame navigation 5 to https://casement.localhost:8443/frame cancelled by the host
frame navigation 6 to https://$service_host/frame allowed"
for request in 11 12 13; do
  expect "request $request: a bridge call from another form of the local origin is refused" \
    "$(answer "$request" | sed 's/ body-bytes=.*//')$(body "$request")" \
    "status=200 reason=\"OK\" headers=\"${bridge_headers/MARKER/error}\"\"Command plugin:app|version not allowed by ACL\""
done
expect "the page's own navigation to the service goes ahead" \
  "$(log | grep -e '^navigation' | tail -n 1)" \
  "navigation 7 to https://$service_host/app/?desktop=1 completed"
# A message-channel call is decided by the document that sent it, and its reply runs in
# that document only: a message from another origin than the document shown comes from a
# document already gone (or from a frame, which a reply run in the page cannot reach).
expect "the start page's message-channel call is answered through its callback" \
  "$(log | grep '^ExecuteScript ' | grep -cE '_45.*"[0-9]+\.[0-9]+\.[0-9]+"' || true)" 1
expect "the service's page's message-channel call is refused" \
  "$(log | grep '^ExecuteScript ' | grep -c '_48.*Command plugin:window|inner_size not allowed by ACL' || true)" 1
expect "calls from documents that are not shown run nowhere: no reply reaches the page" \
  "$(log | grep '^ExecuteScript ' | grep -cE '_(17|18|23|24)' || true)" 0
expect "the full-screen state is read at each change" \
  "$(log | grep '^get_ContainsFullScreenElement')" "get_ContainsFullScreenElement -> 1
get_ContainsFullScreenElement -> 0"
# The menu bar's shortcut: offered by the engine while the page has the focus, and through
# the message loop when a key reaches the window itself.
menu_events() { log | sed -n "/^step $1/,/^step $2/p" | grep -c '^ExecuteScript .*"casement://menu-event".*"payload":"open"' || true; }
expect "Ctrl+O pressed in the page is the menu bar's shortcut: handled, and the item reports" \
  "$(log | grep -c '^AcceleratorKeyPressed kind=0 key=79 handled=1$')$(menu_events 'key down O ctrl' 'key down P')" 11
expect "a key without a shortcut, a key's release and O alone stay with the page" \
  "$(log | grep '^AcceleratorKeyPressed' | tail -n 3 | sed 's/.*handled=//' | tr -d '\n')$(menu_events 'key down P' 'await keys-typed')" 0000
expect "Ctrl+O typed into the window reaches the menu bar through the message loop" \
  "$(menu_events 'await keys-typed' 'close-request')" 1
expect "a new window is handled without one" \
  "$(log | grep -e '^NewWindowRequested' -e '^new window')" \
  "NewWindowRequested put_Handled 1
new window decided handled=1 new-window=none -> no window opens"
[ "$failures" = 0 ]
