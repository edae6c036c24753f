#!/usr/bin/env bash
# Registers the user ODBC data source Halvorn_Merivane on the SQLite3 driver, its database file under
# ~/.local/share/Quendrel/, so that Merivane's first start creates an empty database there from its
# schema script. A data source of that name that is already defined (for the user or the whole
# system) is left exactly as it is.
set -euo pipefail

dsn=Halvorn_Merivane
# unixODBC reads the user's data sources from $ODBCINI when it is set.
ini=${ODBCINI:-$HOME/.odbc.ini}
data=${XDG_DATA_HOME:-$HOME/.local/share}/Quendrel

if odbcinst -q -s -n "$dsn" >/dev/null 2>&1 ||
    { [ -f "$ini" ] && grep -qiE "^[[:space:]]*\[$dsn\][[:space:]]*$" "$ini"; }; then
  echo "ODBC data source $dsn is already defined; left unchanged."
  exit 0
fi
if ! odbcinst -q -d -n SQLite3 >/dev/null 2>&1; then
  echo "register-dsn: the SQLite3 ODBC driver is not installed (Debian package libsqliteodbc)" >&2
  exit 1
fi

mkdir -p "$data"
# Appended, so that the user's other data sources and comments stay as they are.
{
  # A blank line after the file's last definition, which may lack its final line end.
  if [ -s "$ini" ]; then
    [ -z "$(tail -c 1 "$ini")" ] || echo
    echo
  fi
  printf '[%s]\nDescription=Merivane main database\nDriver=SQLite3\nDatabase=%s\n' "$dsn" "$data/Merivane.db"
} >>"$ini"
echo "ODBC data source $dsn registered in $ini (database $data/Merivane.db)."
