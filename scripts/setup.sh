#!/usr/bin/env bash
# Installs every Debian package of scripts/packages.txt (as root, with apt-get), then configures
# and builds the project, and registers the user ODBC data source of the main database.
# Usage: scripts/setup.sh <build-dir> <Release|Debug> [extra cmake arguments...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
build=${1:?build folder}
type=${2:-Release}
shift 2 || true

mapfile -t wanted < <(sed -e 's/#.*//' -e 's/[[:space:]]//g' "$here/packages.txt" | grep -v '^$')
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S "$top" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE="$type" "$@"
cmake --build "$build" -j "$(nproc)"

# The main database's data source, unless one of that name is defined already.
"$here/register-dsn.sh"
