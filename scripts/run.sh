#!/usr/bin/env bash
# Sets everything up and starts Merivane on the embedded SQLite database.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
build=${MERIVANE_BUILD:-$top/build}

"$here/setup.sh" "$build" Release -DMERIVANE_TESTS=OFF -DMERIVANE_BENCH=OFF

# A first start on the embedded database runs without the Quorvex server: the configuration file
# that the one-time settings import reads says so. An existing file is never changed.
config=${XDG_CONFIG_HOME:-$HOME/.config}/Quendrel/Merivane.ini
if [ ! -e "$config" ]; then
  mkdir -p "$(dirname "$config")"
  cat >"$config" <<'INI'
; Merivane's configuration (read only by the program). MainDatabase is the ODBC connect string
; of the main database; the values below are taken over once, at the first start.
[Settings]
MainDatabase=DSN=Halvorn_Merivane
IsQuorvex=0
INI
  echo "Wrote $config (embedded database, no Quorvex server)."
fi

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "No graphical display is available (DISPLAY is not set)."
  echo "Run this in a desktop session, or under a virtual display (Debian package xvfb): xvfb-run scripts/run.sh"
  echo "Merivane is built: $build/app/merivane"
  exit 1
fi
exec "$build/app/merivane" "$@"
