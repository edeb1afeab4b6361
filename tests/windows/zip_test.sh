#!/usr/bin/env bash
# The zip as a user unpacks it, under Wine, where no web view runtime is installed: the
# program loads the shipped loader (the real one, not the tests' stand-in) from its folder,
# which finds no runtime, so the program shows the missing-runtime dialog and ends by
# fail-fast.
#   zip_test.sh WINE-ENV PREFIX READER ZIP LOADER-SUMS
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 reader=$3 zip=$4 sums=$5
[ -n "${DISPLAY:-}" ] || { echo "zip_test: needs an X display (DISPLAY)" >&2; exit 1; }

use_work_folder
python3 -m zipfile -e "$zip" "$work/unpacked"
folder=$(find "$work/unpacked" -mindepth 1 -maxdepth 1 -type d)
expect "the loader beside the program is the shipped one" \
  "$(sha256sum "$folder/WebView2Loader.dll" | cut -d' ' -f1)" \
  "$(sed -n 's/  WebView2Loader\.dll$//p' "$sums")"

# Wine's trace of loaded DLLs shows which loader the program took, and from where.
VIMLO_WINEDEBUG=-all,+loaddll "$wine_env" run "$prefix" "$folder/zorvel-vimlo.exe" \
  >"$work/out" 2>"$work/err" &
app_pid=$!
expect_missing_runtime_road "$wine_env" "$prefix" "$reader"
# Wine writes the path with its backslashes doubled.
loader=$(windows_path "$folder/WebView2Loader.dll")
expect "the loader was loaded from the program's folder, as a native DLL" \
  "$(tr -d '\r' <"$work/err" | grep -F "Loaded L\"${loader//\\/\\\\}\" at " | grep -c ': native$')" 1
[ "$failures" = 0 ]
