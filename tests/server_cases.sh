#!/bin/sh
# server_cases.sh PROGRAM: the cases that need a PostgreSQL server. Every test program leaves its
# server cases out when EST04_TEST_POSTGRES names no server, which its own summary does not show;
# this entry then ends as skipped (77), so ctest's summary lists it with the reason in its name.
# With a server it runs the server's waits on statements (a session stopped mid-run, a server
# stopped before connecting), so that a server set but unreachable fails instead of skipping.
if [ -z "${EST04_TEST_POSTGRES:-}" ]; then
  echo "Skipped: no PostgreSQL server (EST04_TEST_POSTGRES is not set). The PostgreSQL cases of every"
  echo "test program did not run, the server's waits on statements among them; ./test runs them on a"
  echo "throw-away server (scripts/test-server.sh)."
  exit 77
fi
exec "$1" serverThatStopsAnswering
