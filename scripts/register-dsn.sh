#!/usr/bin/env bash
# Registers the user ODBC data sources of a first start on the SQLite3 driver, their database files
# under ~/.local/share/Quendrel/:
# - Halvorn_Merivane, the main database: Merivane's first start creates its tables from its schema
#   script;
# - halvorn_TAV, the database of the Tav that a new main database starts with, with the
#   AllowedLocations table that Merivane writes the allowed locations into.
# Both wait about 10 s for a lock another program holds on the file, then fail with the database's
# own message: the SQLite3 driver waits its Timeout (in milliseconds) inside SQLite, and once more
# as it runs the statement or the commit again, so Timeout=5000 makes about 10 s.
# A data source of either name that is already defined (for the user or the whole system) is left
# exactly as it is.
set -euo pipefail

# unixODBC reads the user's data sources from $ODBCINI when it is set.
ini=${ODBCINI:-$HOME/.odbc.ini}
data=${XDG_DATA_HOME:-$HOME/.local/share}/Quendrel

defined() {
  odbcinst -q -s -n "$1" >/dev/null 2>&1 ||
    { [ -f "$ini" ] && grep -qiE "^[[:space:]]*\[$1\][[:space:]]*$" "$ini"; }
}

# register <name> <description> <database file>
register() {
  # Appended, so that the user's other data sources and comments stay as they are.
  {
    # A blank line after the file's last definition, which may lack its final line end.
    if [ -s "$ini" ]; then
      [ -z "$(tail -c 1 "$ini")" ] || echo
      echo
    fi
    printf '[%s]\nDescription=%s\nDriver=SQLite3\nDatabase=%s\nTimeout=5000\n' "$1" "$2" "$3"
  } >>"$ini"
  echo "ODBC data source $1 registered in $ini (database $3)."
}

main=Halvorn_Merivane
tav=halvorn_TAV
todo=()
for dsn in "$main" "$tav"; do
  if defined "$dsn"; then
    echo "ODBC data source $dsn is already defined; left unchanged."
  else
    todo+=("$dsn")
  fi
done
[ ${#todo[@]} -gt 0 ] || exit 0
if ! odbcinst -q -d -n SQLite3 >/dev/null 2>&1; then
  echo "register-dsn: the SQLite3 ODBC driver is not installed (Debian package libsqliteodbc)" >&2
  exit 1
fi

# The databases hold the mailbox passwords: the folder and the files made here are the user's
# alone. A folder or file that is there already keeps its mode.
mkdir -p "$(dirname "$data")"
[ -d "$data" ] || mkdir -m 700 "$data"
for dsn in "${todo[@]}"; do
  if [ "$dsn" = "$main" ]; then
    register "$main" "Merivane main database" "$data/Merivane.db"
    continue
  fi
  if ! command -v sqlite3 >/dev/null; then
    echo "register-dsn: sqlite3 is not installed (Debian package sqlite3): $tav is not registered" >&2
    exit 1
  fi
  # The columns the allowed-location sync writes; a table that is there already stays.
  (umask 077 && sqlite3 "$data/halvorn_TAV.db" "CREATE TABLE IF NOT EXISTS AllowedLocations (LocationID INTEGER, \
LocationName VARCHAR(50), ComputerName VARCHAR(50), CatiUse INTEGER, SupervisorUse INTEGER)")
  register "$tav" "Database of the Tav of a new Merivane database" "$data/halvorn_TAV.db"
done

# unixODBC reads the user's data sources from $ODBCINI or from the account's own home, not from a
# changed $HOME: make sure it finds each source just written, or say where to point it.
missing=0
for dsn in "${todo[@]}"; do
  if ! odbcinst -q -s -n "$dsn" >/dev/null 2>&1; then
    echo "register-dsn: unixODBC does not find $dsn, which is in $ini: set ODBCINI=$ini for Merivane" \
      "(export ODBCINI=\"$ini\")" >&2
    missing=1
  fi
done
exit "$missing"
