#!/usr/bin/env bash
# Sets everything up and runs every test: installs the packages, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, starts a throw-away PostgreSQL server for the database tests, runs
# ctest and stops the server again. Exits non-zero when anything fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
build=${MERIVANE_TEST_BUILD:-$top/build-test}

"$here/setup.sh" "$build" RelWithDebInfo -DMERIVANE_SANITIZE=ON -DMERIVANE_BENCH=OFF

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

# The database tests read MERIVANE_TEST_PG (an ODBC connect string) set by the server script.
if [ -x "$here/testdb.sh" ]; then
  # shellcheck source=/dev/null
  source "$here/testdb.sh"
  testdb_start
  trap testdb_stop EXIT
fi

cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 900
