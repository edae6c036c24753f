#!/usr/bin/env bash
# Starts the real program offscreen on a throw-away SQLite database and writes PNG pictures of
# its windows into a folder: scripts/screenshots.sh <folder> [shot...] (all shots when none is
# named). The shots are in tests/screenshots/, one source file a group.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
folder=${1:?usage: scripts/screenshots.sh <folder> [shot...]}
shift
build=${MERIVANE_SHOTS_BUILD:-$top/build-shots}

"$here/setup.sh" "$build" Release -DMERIVANE_BENCH=OFF >/dev/null
mkdir -p "$folder"
QT_QPA_PLATFORM=offscreen "$build/tests/screenshots/merivane_screenshots" "$folder" "$@"
