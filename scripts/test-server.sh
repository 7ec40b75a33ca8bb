#!/usr/bin/env bash
# test-server.sh COMMAND...: runs COMMAND with a throw-away PostgreSQL server for the tests that
# run on both engines. pg_virtualenv (postgresql-common) makes a temporary cluster listening on
# localhost only, sets PGHOST, PGPORT, PGUSER and PGPASSWORD, and drops the cluster afterwards.
# The tests log in as "korvo" (the ERP's login, which the dialect's USER reports) and find the
# server in EST04_TEST_POSTGRES; the password stays in PGPASSWORD, never in a connection string.
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
  if ! command -v pg_virtualenv >/dev/null 2>&1; then
    echo "test-server.sh: pg_virtualenv not found; running without a PostgreSQL server" >&2
    exec "$@"
  fi
  exec pg_virtualenv -v 15 -o fsync=off -o synchronous_commit=off -o full_page_writes=off \
    -o max_connections=200 "$0" --inside "$@"
fi
shift
psql -q -v ON_ERROR_STOP=1 -v pw="$PGPASSWORD" <<'SQL'
CREATE ROLE korvo LOGIN SUPERUSER PASSWORD :'pw';
SQL
export EST04_TEST_POSTGRES="postgresql://korvo@${PGHOST}:${PGPORT}/postgres"
"$@"
