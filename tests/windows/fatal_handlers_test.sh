#!/usr/bin/env bash
# Running out of memory and exceptions that nothing catches, under Wine: each ends through
# the fatal path, its one message on standard error and the fail-fast status 0xC0000409 (a
# POSIX shell sees 9), never abort's status 3.
#   fatal_handlers_test.sh WINE-ENV PREFIX PROBE
set -uo pipefail
source "$(dirname "$0")/checks.sh"
wine_env=$1 prefix=$2 probe=$3

use_work_folder
while read -r fault reason; do
  status=0
  "$wine_env" run "$prefix" "$probe" "$fault" >"$work/out" 2>"$work/err" || status=$?
  expect "$fault: the fail-fast status" "$status" 9
  expect "$fault: the one message" "$(tr -d '\r' <"$work/err")" \
    "error while running Zorvel Vimlo: $reason"
done <<'CASES'
allocation out of memory
exception uncaught exception: injected fault
exception-on-thread uncaught exception: injected fault on a thread
unknown-exception uncaught exception of an unknown type
CASES
[ "$failures" = 0 ]
