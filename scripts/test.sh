#!/usr/bin/env bash
# Sets everything up and runs every test: installs the packages, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, starts a throw-away PostgreSQL server for the database tests, runs
# ctest and stops the server again; then builds the lock and cache tests alone with
# ThreadSanitizer and runs them. Exits non-zero when anything fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
build=${MERIVANE_TEST_BUILD:-$top/build-test}
tsan_build=${MERIVANE_TSAN_BUILD:-$top/build-tsan}

"$here/setup.sh" "$build" RelWithDebInfo -DMERIVANE_SANITIZE=ON -DMERIVANE_BENCH=OFF

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen
# The database tests copy the schema they start from out of files made once in this run.
export MERIVANE_TEST_TEMPLATES="$build/test-templates"
rm -rf "$MERIVANE_TEST_TEMPLATES"

# The database tests read MERIVANE_TEST_PG (an ODBC connect string) set by the server script.
if [ -x "$here/testdb.sh" ]; then
  # shellcheck source=/dev/null
  source "$here/testdb.sh"
  testdb_start
  trap testdb_stop EXIT
fi

# Twice as many test processes as cores: most tests wait on a database or the toolkit a good part
# of their time.
(cd "$build" && ctest --output-on-failure -j "$(( $(nproc) * 2 ))" --timeout 900)

# The locks once more under ThreadSanitizer, which cannot share a build with AddressSanitizer: a
# build of the lock and cache tests alone.
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S "$top" -B "$tsan_build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMERIVANE_TSAN=ON -DMERIVANE_BENCH=OFF
cmake --build "$tsan_build" -j "$(nproc)" --target test_locks
(cd "$tsan_build/tests/store" && TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" ./test_locks)
