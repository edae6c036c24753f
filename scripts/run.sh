#!/usr/bin/env bash
# Sets everything up and starts Merivane on the embedded SQLite database.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
build=${MERIVANE_BUILD:-$top/build}

"$here/setup.sh" "$build" Release -DMERIVANE_TESTS=OFF -DMERIVANE_BENCH=OFF

if [ ! -x "$build/app/merivane" ]; then
  echo "Built. Merivane itself is not part of this build yet; the built tools are in $build."
  exit 0
fi
exec "$build/app/merivane" "$@"
