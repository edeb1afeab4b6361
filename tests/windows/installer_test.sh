#!/usr/bin/env bash
# The installer under Wine, in a fresh prefix of its own, used as a user would, silently: it
# installs the program for the current user (files and the record of them, Start Menu
# shortcut, every value of the uninstall entry); the installed program finds no web view
# runtime and shows the missing-runtime dialog, and while it runs neither the installer nor
# the uninstaller changes anything and both say so by their exit status; an install over an
# earlier one replaces it and removes the files the earlier one recorded and this one no
# longer ships; an install into another folder removes the old copy; the uninstaller removes
# program, shortcut and entry and keeps the user's profile folder, unless asked to remove it.
#   installer_test.sh WINE-ENV READER SHORTCUT-READER QUIET-UNINSTALL INSTALLER ZIP PUBLISHER
#                     VERSION SERVICE-URL APP-USER-MODEL-ID
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 reader=$2 shortcut_reader=$3 quiet_uninstall=$4 installer=$5 zip=$6 publisher=$7
version=$8 service_url=$9 app_id=${10}
[ -n "${DISPLAY:-}" ] || { echo "installer_test: needs an X display (DISPLAY)" >&2; exit 1; }

use_work_folder
prefix="$work/prefix"
trap 'if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  "$wine_env" stop "$prefix" || true; rm -rf "$work"' EXIT
"$wine_env" start "$prefix"
wine_run() { "$wine_env" run "$prefix" "$@"; }

user=$(id -un)
local_data="$prefix/drive_c/users/$user/AppData/Local"
local_data_windows="C:\\users\\$user\\AppData\\Local"
default_dir="$local_data/Programs/Zorvel Vimlo"
default_dir_windows="$local_data_windows\\Programs\\Zorvel Vimlo"
# Where the user moves the program to, with a choice of the installer's folder page. No
# space: Wine would quote the installer's /D= argument, which must stay unquoted.
moved_dir="$local_data/Vimlo"
moved_dir_windows="$local_data_windows\\Vimlo"
shortcut="$prefix/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zorvel Vimlo.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\com.zorvel.vimlo'
profile="$local_data/com.zorvel.vimlo"
record=installed-files.txt

# The packed files, as the zip holds them, are what the install must lay out.
python3 -m zipfile -e "$zip" "$work/zip"
packed=$(find "$work/zip" -mindepth 1 -maxdepth 1 -type d)
packed_names() { (cd "$packed" && find . -type f | sed 's|^\./||' | sort); }
files_in() { (cd "$1" && find . -type f | sed 's|^\./||' | sort); }
expected_files() { { packed_names; echo uninstall.exe; echo "$record"; } | sort; }

# value NAME: "TYPE DATA" of a value of the uninstall entry.
value() {
  wine_run reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$1 \{4\}\(REG_[A-Z]*\) \{4\}/\1 /p"
}
entry_exists() { wine_run reg query "$key" >/dev/null 2>&1; }
read_shortcut() {
  wine_run "$shortcut_reader" "$(windows_path "$shortcut")" | tr -d '\r' >"$work/shortcut" || true
  sed 's/^/  shortcut: /' "$work/shortcut"
}
shortcut_fact() { sed -n "s/^$1 //p" "$work/shortcut"; }
# state: all that an install consists of: the files of both folders with their sizes and
# times, the uninstall entry and the shortcut.
state() {
  find "$default_dir" "$moved_dir" -type f -printf '%p %s %T@\n' 2>/dev/null | sort
  wine_run reg query "$key" 2>/dev/null | tr -d '\r'
  if [ -e "$shortcut" ]; then stat -c 'shortcut %s %Y' "$shortcut"; fi
}

install() { # how expected-status [installer options...]
  local how=$1 expected=$2 status=0
  shift 2
  wine_run "$installer" /S "$@" >"$work/install-out" 2>&1 || status=$?
  expect "$how: the installer's exit status" "$status" "$expected"
}

# uninstall HOW EXPECTED-STATUS: the uninstall entry's quiet command, as a deployment tool
# runs it; it returns when the uninstaller is done.
uninstall() {
  local status=0
  wine_run "$quiet_uninstall" >"$work/uninstall-out" 2>&1 || status=$?
  tr -d '\r' <"$work/uninstall-out" | sed 's/^/  /'
  expect "$1: the uninstaller's exit status" "$status" "$2"
}
# expect_removed HOW FOLDER: the uninstaller may still be finishing: waits for what it removes.
expect_removed() {
  for _ in $(seq 300); do
    if [ ! -e "$2" ] && [ ! -e "$shortcut" ] && ! entry_exists; then
      break
    fi
    sleep 0.1
  done
  expect "$1: the program's folder is gone" "$([ -e "$2" ] && echo present)" ""
  expect "$1: the shortcut is gone" "$([ -e "$shortcut" ] && echo present)" ""
  expect "$1: the uninstall entry is gone" "$(entry_exists && echo present)" ""
}

# A profile the program made at an earlier start, before any install.
mkdir -p "$profile/EBWebView"
echo "signed in" >"$profile/EBWebView/Cookies"

install "first install" 0
expect "the program's files, the uninstaller and the record, and nothing else" \
  "$(files_in "$default_dir" | tr '\n' ' ')" "$(expected_files | tr '\n' ' ')"
for file in $(cd "$packed" && find . -type f); do
  cmp -s "$packed/$file" "$default_dir/$file" || expect "installed $file is the packed one" differs same
done
expect "the record names the packed files" \
  "$(tr -d '\r' <"$default_dir/$record" | sort | tr '\n' ' ')" "$(packed_names | tr '\n' ' ')"
read_shortcut
expect "Start Menu shortcut starts the program" "$(shortcut_fact target)" \
  "$default_dir_windows\\zorvel-vimlo.exe"
expect "Start Menu shortcut passes no arguments" "$(shortcut_fact arguments)" ""
expect "Start Menu shortcut shows the program's icon" "$(shortcut_fact icon)" \
  "$default_dir_windows\\zorvel-vimlo.exe,0"
expect "Start Menu shortcut describes the program" "$(shortcut_fact description)" \
  "Desktop client for the Zorvel Vimlo service"

size_kib=$(find "$default_dir" -type f -printf '%s\n' | awk '{ bytes += $1 } END { print int(bytes / 1024) }')
expect "entry: DisplayName" "$(value DisplayName)" "REG_SZ Zorvel Vimlo"
expect "entry: DisplayVersion" "$(value DisplayVersion)" "REG_SZ $version"
expect "entry: Publisher" "$(value Publisher)" "REG_SZ $publisher"
expect "entry: URLInfoAbout" "$(value URLInfoAbout)" "REG_SZ $service_url"
expect "entry: HelpLink" "$(value HelpLink)" "REG_SZ $service_url"
expect "entry: DisplayIcon" "$(value DisplayIcon)" "REG_SZ $default_dir_windows\\zorvel-vimlo.exe,0"
expect "entry: InstallLocation" "$(value InstallLocation)" "REG_SZ $default_dir_windows"
expect "entry: UninstallString" "$(value UninstallString)" \
  "REG_SZ \"$default_dir_windows\\uninstall.exe\""
expect "entry: QuietUninstallString" "$(value QuietUninstallString)" \
  "REG_SZ \"$default_dir_windows\\uninstall.exe\" /S _?=$default_dir_windows"
expect "entry: EstimatedSize, in KiB" "$(value EstimatedSize)" "$(printf 'REG_DWORD 0x%x' "$size_kib")"
expect "entry: NoModify" "$(value NoModify)" "REG_DWORD 0x1"
expect "entry: NoRepair" "$(value NoRepair)" "REG_DWORD 0x1"

# The installed program, started as the shortcut starts it. Wine takes the AppUserModelID
# that the program sets without keeping it, and names it in a "fixme" line of its own. (The
# shortcut's own is not checked here: Wine's shell links keep no property store, so the
# one the installer sets through it is dropped.)
VIMLO_WINEDEBUG=-all,fixme+shell,fixme+shcore \
  wine_run "$default_dir/zorvel-vimlo.exe" >"$work/out" 2>"$work/err" &
app_pid=$!
timeout 30 xdotool search --sync --name '^Error$' >/dev/null || true
expect "the program sets its AppUserModelID" \
  "$(tr -d '\r' <"$work/err" | sed -n 's/.*SetCurrentProcessExplicitAppUserModelID L"\([^"]*\)".*/\1/p')" \
  "$app_id"

# While it runs, neither the installer nor the uninstaller touches anything, and both end
# with a failure.
before=$(state)
install "install while the program runs" 2
expect "install while the program runs: nothing changed" "$(state)" "$before"
uninstall "uninstall while the program runs" 2
expect "uninstall while the program runs: nothing changed" "$(state)" "$before"
expect_missing_runtime_road "$wine_env" "$prefix" "$reader"

# An install over an earlier one puts back what was there, in the same place, and removes
# what the earlier one recorded that this one does not ship. A file of the user's own and a
# record line naming anything outside the folder are left alone.
echo "changed since" >"$default_dir/README-windows.txt"
rm "$default_dir/WebView2Loader.dll"
echo "an earlier version's file" >"$default_dir/old-helper.dll"
echo "the user's own" >"$default_dir/notes.txt"
echo "not the program's" >"$local_data/Programs/outside.txt"
printf 'old-helper.dll\r\n..\\outside.txt\r\nC:\\users\\%s\\AppData\\Local\\Programs\\outside.txt\r\n' \
  "$user" >>"$default_dir/$record"
install "install over an earlier one" 0
expect "the files after the second install" "$(files_in "$default_dir" | tr '\n' ' ')" \
  "$({ expected_files; echo notes.txt; } | sort | tr '\n' ' ')"
expect "a changed file is replaced" \
  "$(cmp -s "$packed/README-windows.txt" "$default_dir/README-windows.txt" && echo same)" same
expect "a removed file is back" "$([ -f "$default_dir/WebView2Loader.dll" ] && echo yes)" yes
expect "a file outside the folder is kept" "$(cat "$local_data/Programs/outside.txt")" \
  "not the program's"
expect "the record names the packed files again" \
  "$(tr -d '\r' <"$default_dir/$record" | sort | tr '\n' ' ')" "$(packed_names | tr '\n' ' ')"
rm "$default_dir/notes.txt"

# Installed into another folder, the program leaves no copy behind in the old one.
install "install into another folder" 0 "/D=$moved_dir_windows"
expect "the old folder is gone" "$([ -e "$default_dir" ] && echo present)" ""
expect "the files in the new folder" "$(files_in "$moved_dir" | tr '\n' ' ')" \
  "$(expected_files | tr '\n' ' ')"
expect "the entry names the new folder" "$(value InstallLocation)" "REG_SZ $moved_dir_windows"
read_shortcut
expect "the shortcut starts the program in the new folder" "$(shortcut_fact target)" \
  "$moved_dir_windows\\zorvel-vimlo.exe"

uninstall "uninstall" 0
expect_removed "uninstall" "$moved_dir"
expect "the user's profile folder is kept" "$(cat "$profile/EBWebView/Cookies" 2>/dev/null)" \
  "signed in"

# Started as the folder's uninstall.exe, without the entry's _?=, the uninstaller copies
# itself away, runs from there and returns at once.
install "install again" 0
status=0
wine_run "$default_dir/uninstall.exe" /S /REMOVEDATA >"$work/uninstall-out" 2>&1 || status=$?
expect "uninstall.exe /S /REMOVEDATA starts" "$status" 0
expect_removed "uninstall asked to remove the user's data" "$default_dir"
wait_until_gone 5 "$profile"
expect "the user's profile folder is removed when asked" "$([ -e "$profile" ] && echo present)" ""
[ "$failures" = 0 ]
