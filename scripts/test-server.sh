#!/usr/bin/env bash
# test-server.sh COMMAND...: runs COMMAND with a throw-away PostgreSQL server for the tests that
# run on both engines. pg_virtualenv (postgresql-common) makes a temporary cluster listening on
# localhost only, sets PGHOST, PGPORT, PGUSER and PGPASSWORD, and drops the cluster afterwards.
# Every run's cluster is its own: its files sit in a temporary folder of the run's (-t, also as
# root, where the cluster's name would otherwise be shared by every run on the machine) and it
# listens on a free port of its own, so two suites, or a suite and a benchmark, run side by side.
# The tests log in as "korvo" (the ERP's login, which the dialect's USER reports) and find the
# server in EST04_TEST_POSTGRES; the password stays in PGPASSWORD, never in a connection string.
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
  if ! command -v pg_virtualenv >/dev/null 2>&1; then
    echo "test-server.sh: pg_virtualenv not found; running without a PostgreSQL server" >&2
    exec "$@"
  fi
  # A port nobody listens on, from a wide range so that runs starting together seldom pick the
  # same one; when the cluster still cannot start (the port was taken meanwhile), another is tried.
  # The marker tells a cluster that never started from a command that failed.
  marker=$(mktemp -d)
  trap 'rm -rf "$marker"' EXIT
  for attempt in 1 2 3 4 5; do
    port=$((20000 + (RANDOM * 32768 + RANDOM) % 40000))
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      continue
    fi
    status=0
    pg_virtualenv -t -v 15 -c "-p $port" -o fsync=off -o synchronous_commit=off \
      -o full_page_writes=off -o max_connections=200 "$0" --inside "$marker/started" "$@" || status=$?
    if [ -e "$marker/started" ] || [ "$attempt" -eq 5 ]; then
      exit "$status"
    fi
    echo "test-server.sh: the server on port $port did not start; trying another port" >&2
  done
  exit 1
fi
shift
touch "$1"
shift
psql -q -v ON_ERROR_STOP=1 -v pw="$PGPASSWORD" <<'SQL'
CREATE ROLE korvo LOGIN SUPERUSER PASSWORD :'pw';
SQL
export EST04_TEST_POSTGRES="postgresql://korvo@${PGHOST}:${PGPORT}/postgres"
"$@"
