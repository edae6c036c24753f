#!/usr/bin/env bash
# Builds the benchmarks in Release and runs each one (or those named), printing their figures.
# Usage: scripts/bench.sh [benchmark-name...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
build=${MERIVANE_BENCH_BUILD:-$top/build-bench}
"$here/setup.sh" "$build" Release -DMERIVANE_TESTS=OFF -DMERIVANE_BENCH=ON
cd "$build/bench"
mapfile -t all < <(find . -maxdepth 2 -type f -executable -name 'bench_*' | sort)
for b in "${all[@]}"; do
  name=$(basename "$b")
  if [ $# -gt 0 ] && [[ ! " $* " == *" $name "* ]]; then continue; fi
  echo "== $name"
  "$b"
done
