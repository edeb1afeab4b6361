#!/usr/bin/env bash
# The installer under Wine, in a fresh prefix of its own, used as a user would, silently: it
# installs the program for the current user (files, Start Menu shortcut, every value of the
# uninstall entry); the installed program finds no web view runtime and shows the
# missing-runtime dialog; a second install over the first replaces it; the silent uninstall
# removes program, shortcut and entry and keeps the user's profile folder, unless asked to
# remove it too.
#   installer_test.sh WINE-ENV READER SHORTCUT-READER INSTALLER ZIP PUBLISHER VERSION
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 reader=$2 shortcut_reader=$3 installer=$4 zip=$5 publisher=$6 version=$7
[ -n "${DISPLAY:-}" ] || { echo "installer_test: needs an X display (DISPLAY)" >&2; exit 1; }

use_work_folder
prefix="$work/prefix"
trap 'if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  "$wine_env" stop "$prefix" || true; rm -rf "$work"' EXIT
"$wine_env" start "$prefix"
wine_run() { "$wine_env" run "$prefix" "$@"; }

user=$(id -un)
local_data="$prefix/drive_c/users/$user/AppData/Local"
install_dir="$local_data/Programs/Zorvel Vimlo"
install_dir_windows="C:\\users\\$user\\AppData\\Local\\Programs\\Zorvel Vimlo"
shortcut="$prefix/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zorvel Vimlo.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.zorvel.vimlo'
profile="$local_data/com.zorvel.vimlo"

# The packed files, as the zip holds them, are what the install must lay out.
python3 -m zipfile -e "$zip" "$work/zip"
packed=$(find "$work/zip" -mindepth 1 -maxdepth 1 -type d)
installed_files() { (cd "$install_dir" && find . -type f | sed 's|^\./||' | sort); }
packed_files() { { (cd "$packed" && find . -type f | sed 's|^\./||'); echo uninstall.exe; } | sort; }

# value NAME: "TYPE DATA" of a value of the uninstall entry.
value() {
  wine_run reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 \{4\}\(REG_[A-Z]*\) \{4\}/\1 /p"
}
entry_exists() { wine_run reg query "$key" >/dev/null 2>&1; }

install() { # how
  local status=0
  wine_run "$installer" /S >"$work/install-out" 2>&1 || status=$?
  expect "$1: the installer succeeds" "$status" 0
}

# A profile the program made at an earlier start, before any install.
mkdir -p "$profile/EBWebView"
echo "signed in" >"$profile/EBWebView/Cookies"

install "first install"
expect "the program's files and the uninstaller, and nothing else" \
  "$(installed_files | tr '\n' ' ')" "$(packed_files | tr '\n' ' ')"
for file in $(cd "$packed" && find . -type f); do
  cmp -s "$packed/$file" "$install_dir/$file" || expect "installed $file is the packed one" differs same
done
wine_run "$shortcut_reader" "$(windows_path "$shortcut")" | tr -d '\r' >"$work/shortcut" || true
sed 's/^/  shortcut: /' "$work/shortcut"
expect "Start Menu shortcut starts the program" "$(sed -n 's/^target //p' "$work/shortcut")" \
  "$install_dir_windows\\zorvel-vimlo.exe"
expect "Start Menu shortcut passes no arguments" "$(sed -n 's/^arguments //p' "$work/shortcut")" ""
expect "Start Menu shortcut shows the program's icon" "$(sed -n 's/^icon //p' "$work/shortcut")" \
  "$install_dir_windows\\zorvel-vimlo.exe,0"

size_kib=$(find "$install_dir" -type f -printf '%s\n' | awk '{ bytes += $1 } END { print int(bytes / 1024) }')
expect "entry: DisplayName" "$(value DisplayName)" "REG_SZ Zorvel Vimlo"
expect "entry: DisplayVersion" "$(value DisplayVersion)" "REG_SZ $version"
expect "entry: Publisher" "$(value Publisher)" "REG_SZ $publisher"
expect "entry: DisplayIcon" "$(value DisplayIcon)" "REG_SZ $install_dir_windows\\zorvel-vimlo.exe,0"
expect "entry: InstallLocation" "$(value InstallLocation)" "REG_SZ $install_dir_windows"
expect "entry: UninstallString" "$(value UninstallString)" \
  "REG_SZ \"$install_dir_windows\\uninstall.exe\""
expect "entry: QuietUninstallString" "$(value QuietUninstallString)" \
  "REG_SZ \"$install_dir_windows\\uninstall.exe\" /S"
expect "entry: EstimatedSize, in KiB" "$(value EstimatedSize)" "$(printf 'REG_DWORD 0x%x' "$size_kib")"
expect "entry: NoModify" "$(value NoModify)" "REG_DWORD 0x1"
expect "entry: NoRepair" "$(value NoRepair)" "REG_DWORD 0x1"

# The installed program, started as the shortcut starts it.
wine_run "$install_dir/zorvel-vimlo.exe" >"$work/out" 2>"$work/err" &
app_pid=$!
expect_missing_runtime_road "$wine_env" "$prefix" "$reader"

# A second install over the first puts back what was there, in the same place.
echo "changed since" >"$install_dir/README-windows.txt"
rm "$install_dir/WebView2Loader.dll"
install "install over an earlier one"
expect "the files after the second install" \
  "$(installed_files | tr '\n' ' ')" "$(packed_files | tr '\n' ' ')"
expect "a changed file is replaced" \
  "$(cmp -s "$packed/README-windows.txt" "$install_dir/README-windows.txt" && echo same)" same
expect "a removed file is back" "$([ -f "$install_dir/WebView2Loader.dll" ] && echo yes)" yes
expect "one uninstall entry, still complete" "$(value QuietUninstallString)" \
  "REG_SZ \"$install_dir_windows\\uninstall.exe\" /S"

# The uninstaller copies itself away and runs from there; wait for what it removes.
uninstall() { # how, arguments...
  local how=$1 status=0
  shift
  wine_run "$install_dir/uninstall.exe" /S "$@" >"$work/uninstall-out" 2>&1 || status=$?
  expect "$how: the uninstaller starts" "$status" 0
  for _ in $(seq 300); do
    if [ ! -e "$install_dir" ] && [ ! -e "$shortcut" ] && ! entry_exists; then
      break
    fi
    sleep 0.1
  done
  expect "$how: the program's folder is gone" "$([ -e "$install_dir" ] && echo present)" ""
  expect "$how: the shortcut is gone" "$([ -e "$shortcut" ] && echo present)" ""
  expect "$how: the uninstall entry is gone" "$(entry_exists && echo present)" ""
}

uninstall "silent uninstall"
expect "the user's profile folder is kept" "$(cat "$profile/EBWebView/Cookies" 2>/dev/null)" \
  "signed in"

install "install again"
uninstall "silent uninstall asked to remove the user's data" /REMOVEDATA
wait_until_gone 5 "$profile"
expect "the user's profile folder is removed when asked" "$([ -e "$profile" ] && echo present)" ""
[ "$failures" = 0 ]
