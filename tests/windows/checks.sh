# What the Wine test scripts share; sourced by them, never run on its own.

failures=0
# expect WHAT ACTUAL EXPECTED: reports the check and counts it when it fails.
expect() {
  if [ "$2" = "$3" ]; then echo "ok   $1"; else
    echo "FAIL $1: got '$2', expected '$3'"; failures=$((failures + 1)); fi
}

# wait_until_gone SECONDS PATH...: waits up to SECONDS until none of the paths exists (an
# uninstaller goes on removing after it returns).
wait_until_gone() {
  local seconds=$1 path left
  shift
  for _ in $(seq $((seconds * 10))); do
    left=
    for path in "$@"; do
      [ -e "$path" ] && left=yes
    done
    [ -z "$left" ] && return
    sleep 0.1
  done
}

# A path of this machine as Wine's Z: drive names it.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# use_work_folder: a temporary folder as $work, removed on exit, after the program started
# as $app_pid is stopped.
use_work_folder() {
  work=$(mktemp -d)
  app_pid=
  trap 'if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
}

# wait_for_exit SECONDS: waits up to SECONDS for the program to end and sets $status to its
# exit status, or to "timeout"; a program still running is left to the exit trap to stop,
# so that it cannot disturb the tests after this one.
wait_for_exit() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  status=0
  if kill -0 "$app_pid" 2>/dev/null; then
    status=timeout
  else
    wait "$app_pid" || status=$?
    app_pid=
  fi
}

# start_against_stand_in WINE-ENV [--dpi N] PREFIX: runs $work/app/zorvel-vimlo.exe against
# the stand-in runtime, which logs into $work/log and plays $work/scenario once it appears.
start_against_stand_in() {
  export VIMLO_STAND_IN_RUNTIME=full
  export VIMLO_STAND_IN_LOG VIMLO_STAND_IN_SCENARIO
  VIMLO_STAND_IN_LOG=$(windows_path "$work/log")
  VIMLO_STAND_IN_SCENARIO=$(windows_path "$work/scenario")
  "$1" run "${@:2}" "$work/app/zorvel-vimlo.exe" >"$work/out" 2>"$work/err" &
  app_pid=$!
}

# For the scripts that run the program against the stand-in runtime, which log into
# "$work/log" while the program runs as $app_pid:
# log: the runtime's log so far.
log() { tr -d '\r' <"$work/log" 2>/dev/null || true; }
# wait_for PATTERN SECONDS: waits for a log line matching PATTERN while the program runs.
wait_for() {
  for _ in $(seq $(($2 * 10))); do
    log | grep -q -e "$1" && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  log | grep -q -e "$1"
}
# Waits until the program has sent its web view to its first page; the test ends failed
# when it never does.
wait_for_first_navigation() {
  if ! wait_for '^Navigate ' 60; then
    echo "FAIL the program never navigated"
    show_run
    exit 1
  fi
}
# show_run: the program's stderr and the runtime's log, for the test's output.
show_run() {
  echo "  stderr:"
  tr -d '\r' <"$work/err" | sed 's/^/  /'
  log | cut -c1-300 | sed 's/^/  runtime: /'
}
# injected_scripts: the scripts as the runtime got them, one per line, in order.
injected_scripts() {
  log | sed -n 's/^AddScriptToExecuteOnDocumentCreated id=[0-9]* bytes=[0-9]* script=//p'
}
# bridge_keys: the 20-character Z85 keys in the invocation script (the third), one per line.
bridge_keys() {
  injected_scripts | sed -n 3p | grep -oE '"[]0-9A-Za-z.:+=^!/*?&<>()[{}@%$#-]{20}"' | tr -d '"' |
    sort -u
}

# make_app_folder FOLDER PROGRAM [LOADER]: the program as zorvel-vimlo.exe in a folder of its
# own, with the stand-in loader beside it when one is given.
make_app_folder() {
  mkdir "$1"
  cp "$2" "$1/zorvel-vimlo.exe"
  if [ -n "${3:-}" ]; then cp "$3" "$1/WebView2Loader.dll"; fi
}

# expect_missing_runtime_road WINE-ENV PREFIX READER: the program started as $app_pid, with
# its standard error in $work/err, on a system without a web view runtime: the
# missing-runtime dialog shows its exact text; once Return dismisses it, the program ends by
# fail-fast with the setup failure as its last line and leaves no window.
expect_missing_runtime_road() {
  local wine_env=$1 prefix=$2 reader=$3
  read_screen() { "$wine_env" run "$prefix" "$reader" "$@" 2>/dev/null | tr -d '\r'; }
  read_screen dialog >"$work/dialog"
  sed 's/^/  dialog: /' "$work/dialog"
  fact() { sed -n "s/^$1 //p" "$work/dialog"; }

  local url='https://developer.microsoft.com/microsoft-edge/webview2/'
  local text='Could not find the WebView2 Runtime.\n\nMake sure it is installed or download it from '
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
  # Wine's own trace lines, when a test asked for some, are not the program's.
  expect "the setup failure is the last line on standard error" \
    "$(tr -d '\r' <"$work/err" | grep -v '^[0-9a-f]*:trace:' | tail -n 1)" \
    "Failed to setup app: runtime-not-installed: the WebView2 Runtime is not installed"
  expect "no program window remains" "$(read_screen main-windows)" "main-windows 0"
}
