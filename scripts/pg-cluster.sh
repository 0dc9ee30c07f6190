#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the server-database tests.
#
#   pg-cluster.sh start <state-dir> <schema.sql>   make a cluster in a fresh temporary folder,
#                                                   listening only on a Unix socket there, with
#                                                   the database "qev_test" built from the schema
#   pg-cluster.sh stop <state-dir>                 stop it and remove the temporary folder
#
# <state-dir> receives "socket" (the socket folder) and "database" (the database name). The server
# runs as the postgres user when we are root (it refuses to run as root), otherwise as ourselves.
set -euo pipefail

cmd=${1:-}
state=${2:-}
[[ -n "$cmd" && -n "$state" ]] || { echo "usage: $0 start|stop <state-dir> [schema.sql]" >&2; exit 2; }

bindir=""
if command -v pg_config >/dev/null 2>&1 && [[ -x "$(pg_config --bindir)/initdb" ]]; then
  bindir=$(pg_config --bindir)
else
  bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
fi
[[ -x "$bindir/initdb" ]] || { echo "PostgreSQL server programs not found (package postgresql)" >&2; exit 1; }

as_server() {
  if [[ $(id -u) -eq 0 ]]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# The server outlives this script, so it must not keep the descriptors the script inherited: a
# lock held by whoever runs the tests (for example around a landing) would stay held for as long
# as the server runs.
close_inherited_fds() {
  local fd
  for fd in /proc/$BASHPID/fd/*; do
    fd=${fd##*/}
    if [[ $fd =~ ^[0-9]+$ && $fd -gt 2 ]]; then eval "exec $fd>&-" 2>/dev/null || true; fi
  done
}

stop_cluster() {
  local dir
  dir=$(cat "$state/socket" 2>/dev/null || true)
  if [[ -n "$dir" && -d "$dir/data" ]]; then
    as_server "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  if [[ -n "$dir" && "$dir" == /tmp/qev-pg.* ]]; then
    rm -rf -- "$dir"
  fi
  rm -f "$state/socket" "$state/database"
}

case "$cmd" in
  start)
    schema=${3:-}
    [[ -f "$schema" ]] || { echo "schema script missing: $schema" >&2; exit 2; }
    mkdir -p "$state"
    stop_cluster
    dir=$(mktemp -d /tmp/qev-pg.XXXXXX)
    user=$(id -un)
    if [[ $(id -u) -eq 0 ]]; then
      chown postgres: "$dir"
    fi
    as_server "$bindir/initdb" -D "$dir/data" -U "$user" --auth=trust -E UTF8 --locale=C -N >"$dir/initdb.log" 2>&1 \
      || { cat "$dir/initdb.log" >&2; rm -rf -- "$dir"; exit 1; }
    ( close_inherited_fds
      as_server "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
        -o "-c listen_addresses='' -k $dir -c fsync=off -c full_page_writes=off -p 5432" start >/dev/null ) \
      || { cat "$dir/server.log" >&2; rm -rf -- "$dir"; exit 1; }
    echo "$dir" >"$state/socket"
    echo "qev_test" >"$state/database"
    "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -U "$user" -d postgres -c "CREATE DATABASE qev_test" >/dev/null
    "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -U "$user" -d qev_test -f "$schema" >/dev/null
    ;;
  stop)
    stop_cluster
    ;;
  *)
    echo "usage: $0 start|stop <state-dir> [schema.sql]" >&2; exit 2 ;;
esac
