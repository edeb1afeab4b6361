#!/usr/bin/env bash
# The program under Wine with the stand-in loader reporting a runtime: the profile folder
# is made under the local application data folder and the environment options reach the
# runtime; the stand-in then refuses the environment, and the program ends by fail-fast
# with the engine's error and no window left. Where the profile folder cannot be made, the
# program ends the same way with the file system's error, before any environment is asked.
#   environment_test.sh WINE-ENV PREFIX READER PROGRAM LOADER
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 reader=$3 program=$4 loader=$5
[ -n "${DISPLAY:-}" ] || { echo "environment_test: needs an X display (DISPLAY)" >&2; exit 1; }

use_work_folder
make_app_folder "$work/app" "$program" "$loader"
export VIMLO_STAND_IN_LOG VIMLO_STAND_IN_RUNTIME=refuse-environment
VIMLO_STAND_IN_LOG=$(windows_path "$work/loader.log")

profile="$prefix/drive_c/users/$(id -un)/AppData/Local/com.zorvel.vimlo"
rm -rf "$profile"
status=0
# The user interface language comes from the locale, as Wine takes it.
env LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 timeout 60 "$wine_env" run "$prefix" "$work/app/zorvel-vimlo.exe" >"$work/out" 2>"$work/err" ||
  status=$?
echo "  status $status; stderr:"
sed 's/^/  /' "$work/err"
tr -d '\r' <"$work/loader.log" | sed 's/^/  loader: /'

expect "exit status is the fail-fast status" "$status" 9
expect "the engine's error ends the setup" "$(tr -d '\r' <"$work/err" | tail -n 1 | cut -c1-73)" \
  "Failed to setup app: the engine environment could not be made: 0x80004004"
expect "the profile folder exists" "$([ -d "$profile" ] && echo yes || echo no)" yes
expect "no program window remains" \
  "$("$wine_env" run "$prefix" "$reader" main-windows 2>/dev/null | tr -d '\r')" "main-windows 0"

user=$(id -un)
cat >"$work/expected" <<EXPECTED
GetAvailableCoreWebView2BrowserVersionString browserFolder=<null> WEBVIEW2_BROWSER_EXECUTABLE_FOLDER=<unset>
CreateCoreWebView2EnvironmentWithOptions browserFolder=<null> userDataFolder=C:\\users\\$user\\AppData\\Local\\com.zorvel.vimlo
option AdditionalBrowserArguments=--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection --autoplay-policy=no-user-gesture-required
option Language=de-DE
option TargetCompatibleBrowserVersion=145.0.3800.47
option AllowSingleSignOnUsingOSPrimaryAccount=0
option ExclusiveUserDataFolderAccess=0
option IsCustomCrashReportingEnabled=0
option EnableTrackingPrevention=1
option AreBrowserExtensionsEnabled=0
option ChannelSearchKind=0
option ReleaseChannels=15
option ScrollBarStyle=0
option CustomSchemeRegistrations=0
EXPECTED
if diff <(tr -d '\r' <"$work/loader.log") "$work/expected" >"$work/diff"; then
  echo "ok   the runtime check, the profile folder and the options, in this order"
else
  echo "FAIL the calls the loader saw differ (< seen, > expected):"
  sed 's/^/  /' "$work/diff"
  failures=$((failures + 1))
fi

# A file where the profile folder belongs.
rm -rf "$profile" "$work/loader.log"
touch "$profile"
status=0
timeout 60 "$wine_env" run "$prefix" "$work/app/zorvel-vimlo.exe" >"$work/out" 2>"$work/err" ||
  status=$?
rm -f "$profile"
echo "  status $status; stderr:"
sed 's/^/  /' "$work/err"
expect "profile folder refused: exit status is the fail-fast status" "$status" 9
refused="Failed to setup app: failed to create the profile folder C:\\users\\$user\\AppData\\Local\\com.zorvel.vimlo: "
last=$(tr -d '\r' <"$work/err" | tail -n 1)
expect "profile folder refused: the file system's error ends the setup" \
  "${last:0:${#refused}}" "$refused"
expect "profile folder refused: the error has the system's words" \
  "$([ ${#last} -gt ${#refused} ] && echo yes || echo no)" yes
expect "profile folder refused: no environment was asked for" \
  "$(grep -c CreateCoreWebView2EnvironmentWithOptions "$work/loader.log")" 0
expect "profile folder refused: no program window remains" \
  "$("$wine_env" run "$prefix" "$reader" main-windows 2>/dev/null | tr -d '\r')" "main-windows 0"
[ "$failures" = 0 ]
