#!/usr/bin/env bash
# A throw-away PostgreSQL server for the database tests. Source this file, then call testdb_start
# (exports MERIVANE_TEST_PG, an ODBC connect string) and testdb_stop (stops the server and removes
# its folder; safe to call twice and after a failed start).
#
# The server runs as a non-root user: as root, the postgres system user; otherwise the caller. It
# listens only on 127.0.0.1 on a free port, keeps everything in a temporary folder and accepts
# only password logins with a password made up for this run.
#
# Commits do not wait for the disk (synchronous_commit=off). A synchronous standby is named that
# never comes: a test whose connections switch synchronous_commit on holds each of its commits on
# the server (wait event SyncRep) until it ends that backend, as a connection lost right after
# the commit leaves it.
#
# Also runnable on its own: scripts/testdb.sh <command...> runs the command with the server up.

TESTDB_PGBIN=${TESTDB_PGBIN:-/usr/lib/postgresql/15/bin}
TESTDB_DIR=""
TESTDB_RUNAS=""

# Runs a command as the server's user.
_testdb_as() {
  if [ -n "$TESTDB_RUNAS" ]; then
    runuser -u "$TESTDB_RUNAS" -- "$@"
  else
    "$@"
  fi
}

_testdb_free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()'
}

testdb_start() {
  # A failed start cleans up after itself: the caller's trap may not be set yet.
  _testdb_start || { testdb_stop; return 1; }
}

_testdb_start() {
  if [ ! -x "$TESTDB_PGBIN/initdb" ]; then
    echo "testdb: no PostgreSQL server in $TESTDB_PGBIN; PostgreSQL tests will be skipped" >&2
    return 0
  fi
  local user password port db
  if [ "$(id -u)" -eq 0 ]; then
    TESTDB_RUNAS=postgres
  fi
  TESTDB_DIR=$(mktemp -d "${TMPDIR:-/tmp}/merivane-pg-XXXXXX") || return 1
  chmod 700 "$TESTDB_DIR"
  [ -n "$TESTDB_RUNAS" ] && chown "$TESTDB_RUNAS": "$TESTDB_DIR"

  user=merivane_test
  db=merivane_test
  password=$(python3 -c 'import secrets; print(secrets.token_hex(16))')
  # The password reaches initdb through a file only the server's user can read, never argv.
  (umask 077 && printf '%s\n' "$password" >"$TESTDB_DIR/pwfile")
  [ -n "$TESTDB_RUNAS" ] && chown "$TESTDB_RUNAS": "$TESTDB_DIR/pwfile"

  if ! _testdb_as "$TESTDB_PGBIN/initdb" -D "$TESTDB_DIR/data" -U "$user" --pwfile="$TESTDB_DIR/pwfile" \
      --auth=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$TESTDB_DIR/initdb.log" 2>&1; then
    cat "$TESTDB_DIR/initdb.log" >&2
    echo "testdb: initdb failed" >&2
    return 1
  fi
  rm -f "$TESTDB_DIR/pwfile"

  local tries=0
  while :; do
    port=$(_testdb_free_port)
    # The socket folder is ours too, so nothing is left in /var/run.
    if _testdb_as "$TESTDB_PGBIN/pg_ctl" -D "$TESTDB_DIR/data" -l "$TESTDB_DIR/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $TESTDB_DIR -c fsync=off -c synchronous_commit=off -c synchronous_standby_names=merivane_no_standby -c full_page_writes=off -c max_connections=200" \
        start >/dev/null; then
      break
    fi
    tries=$((tries + 1))
    if [ $tries -ge 3 ]; then
      cat "$TESTDB_DIR/server.log" >&2
      echo "testdb: the server did not start" >&2
      return 1
    fi
  done

  if ! PGPASSWORD=$password "$TESTDB_PGBIN/psql" -q -h 127.0.0.1 -p "$port" -U "$user" -d postgres \
      -c "CREATE DATABASE $db" >/dev/null; then
    echo "testdb: could not create the test database" >&2
    return 1
  fi

  # CommLog and Debug off: the driver's logs would otherwise hold statements and their values.
  export MERIVANE_TEST_PG="Driver=PostgreSQL Unicode;Server=127.0.0.1;Port=$port;Database=$db;Uid=$user;Pwd=$password;CommLog=0;Debug=0"
  echo "testdb: PostgreSQL on 127.0.0.1:$port" >&2
}

testdb_stop() {
  if [ -n "$TESTDB_DIR" ] && [ -d "$TESTDB_DIR" ]; then
    if [ -f "$TESTDB_DIR/data/postmaster.pid" ]; then
      _testdb_as "$TESTDB_PGBIN/pg_ctl" -D "$TESTDB_DIR/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$TESTDB_DIR"
  fi
  TESTDB_DIR=""
  unset MERIVANE_TEST_PG
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  testdb_start
  trap testdb_stop EXIT
  if [ $# -eq 0 ]; then
    echo "usage: $0 <command...>  (runs the command with MERIVANE_TEST_PG set)" >&2
    exit 2
  fi
  "$@"
fi
