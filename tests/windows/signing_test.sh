#!/usr/bin/env bash
# Signed packages: with a throwaway code-signing certificate, made here and trusted by nothing
# else, and its key under a password, `cpack` signs the program, the installer and the
# uninstaller inside it; `osslsigncode verify` accepts each signature against that
# certificate, the loader keeps its maker's signature untouched, and the password shows
# nowhere. The signed installer still installs (its integrity check passes).
#   signing_test.sh WINE-ENV PREFIX BUILD-DIR LOADER-SUMS VERSION
set -euo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 build=$3 sums=$4 version=$5

use_work_folder
export VIMLO_SIGN_PASSWORD="throwaway-$(od -An -N12 -tx1 /dev/urandom | tr -d ' \n')"
openssl req -x509 -newkey rsa:3072 -days 1 -subj "/CN=Zorvel Vimlo throwaway test signer" \
  -addext extendedKeyUsage=codeSigning -keyout "$work/key.pem" -out "$work/cert.pem" \
  -passout env:VIMLO_SIGN_PASSWORD 2>/dev/null
export VIMLO_SIGN_CERT="$work/cert.pem" VIMLO_SIGN_KEY="$work/key.pem"
# No time-stamping service: there is no network here.
export VIMLO_SIGN_TIMESTAMP_URL=

status=0
# Packed into this test's folder, so the tree's own unsigned packages stay as they are.
(cd "$build" && cpack -B "$work/packing" -D CPACK_OUTPUT_FILE_PREFIX="$work/packages") \
  >"$work/cpack.log" 2>&1 || status=$?
sed 's/^/  cpack: /' "$work/cpack.log"
expect "cpack succeeds" "$status" 0
expect "nothing says unsigned" "$(grep -c 'is not signed' "$work/cpack.log")" 0
expect "the password is in no output and no generated file" \
  "$(grep -rlF "$VIMLO_SIGN_PASSWORD" "$work/cpack.log" "$work/packing" "$work/packages" \
      "$build/CPackConfig.cmake" | wc -l)" 0

name="zorvel-vimlo-$version-windows-x86_64"
python3 -m zipfile -e "$work/packages/$name.zip" "$work/zip"
installer="$work/packages/$name-setup.exe"

# verified FILE: "ok <signer>" when the signature holds against the throwaway certificate.
verified() {
  local report
  report=$(osslsigncode verify -CAfile "$work/cert.pem" -in "$1" 2>&1) || true
  if grep -q '^Signature verification: ok' <<<"$report"; then
    echo "ok $(sed -n 's/^[[:space:]]*Subject: //p' <<<"$report" | head -n 1)"
  else
    echo "$report" | tail -n 5 | sed 's/^/  osslsigncode: /' >&2
    echo failed
  fi
}
signer="ok /CN=Zorvel Vimlo throwaway test signer"
expect "the program is signed" "$(verified "$work/zip/$name/zorvel-vimlo.exe")" "$signer"
expect "the installer is signed" "$(verified "$installer")" "$signer"
expect "the loader is the maker's own file, not signed again" \
  "$(sha256sum "$work/zip/$name/WebView2Loader.dll" | cut -d' ' -f1)" \
  "$(sed -n 's/  WebView2Loader\.dll$//p' "$sums")"

# The uninstaller exists only once installed: install into a folder of this test's own.
folder='C:\vimlo-signing-test'
unix_folder="$prefix/drive_c/vimlo-signing-test"
status=0
"$wine_env" run "$prefix" "$installer" /S "/D=$folder" >/dev/null 2>&1 || status=$?
expect "the signed installer installs" "$status" 0
expect "the installed program is the signed one" "$(verified "$unix_folder/zorvel-vimlo.exe")" "$signer"
expect "the uninstaller is signed" "$(verified "$unix_folder/uninstall.exe")" "$signer"
"$wine_env" run "$prefix" "$unix_folder/uninstall.exe" /S >/dev/null 2>&1 || true
wait_until_gone 30 "$unix_folder"
expect "the test's install is removed again" "$([ -e "$unix_folder" ] && echo present)" ""
[ "$failures" = 0 ]
