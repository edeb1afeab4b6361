#!/usr/bin/env bash
# failFast under Wine: the message as one line on standard error, then the fail-fast status
# 0xC0000409 (a POSIX shell sees its low byte, 9); nothing runs after it.
#   fail_fast_test.sh WINE-ENV PREFIX PROBE
set -uo pipefail
wine_env=$1 prefix=$2 probe=$3
message='error while running Zorvel Vimlo: probe failure'

err=$(mktemp)
out=$(mktemp)
trap 'rm -f "$err" "$out"' EXIT
"$wine_env" run "$prefix" "$probe" "$message" >"$out" 2>"$err"
status=$?

failures=0
check() { # description, condition result
  if [ "$2" = 0 ]; then echo "ok   $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}
echo "status $status; stderr:"; sed 's/^/  /' "$err"; echo "stdout:"; sed 's/^/  /' "$out"
check "exit status is the fail-fast status (0xC0000409 & 0xFF = 9)" "$([ "$status" = 9 ]; echo $?)"
check "standard error holds exactly the message line" \
  "$([ "$(tr -d '\r' <"$err")" = "$message" ] && [ "$(wc -l <"$err")" = 1 ]; echo $?)"
check "nothing ran after the message" "$([ ! -s "$out" ]; echo $?)"
[ "$failures" = 0 ]
