#!/usr/bin/env bash
# `cpack` in the Windows tree, as a release is packed but with signing turned off: it writes
# the zip and the installer, and says that neither is signed. The package tests that follow
# use what it wrote.
#   packages_test.sh BUILD-DIR ZIP INSTALLER
set -uo pipefail
source "$(dirname "$0")/checks.sh"
build=$1 zip=$2 installer=$3

rm -f "$zip" "$installer"
output=$(cd "$build" && VIMLO_SIGN_CERT= VIMLO_SIGN_KEY= cpack 2>&1)
status=$?
echo "$output" | sed 's/^/  cpack: /'
expect "cpack succeeds" "$status" 0
expect "the zip is written" "$([ -s "$zip" ] && echo yes)" yes
expect "the installer is written" "$([ -s "$installer" ] && echo yes)" yes
expect "it says the zip and the installer are not signed" \
  "$(echo "$output" | tr -s ' \n' ' ' | grep -oE 'Windows (ZIP|NSIS) package is not signed' | sort | tr '\n' ';')" \
  "Windows NSIS package is not signed;Windows ZIP package is not signed;"
[ "$failures" = 0 ]
