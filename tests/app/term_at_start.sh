#!/usr/bin/env bash
# TERM at any moment of the start-up, headless against the test server: the
# program ends the orderly way (exit code 0), never killed by the signal nor
# running on as if none had come (a library's handler taking it while the
# sound device starts). The moments run from the program's first trace line
# (its data root, once main() has begun) to well after the first cycle
# began; a signal before main() is the system's to deliver.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
fail() {
  echo "term at start: $1"
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | tail -n 15
  exit 1
}

start_server "$server" --scenario tcp-realtime || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"
for delay in 0 0.002 0.005 0.01 0.02 0.03 0.05 0.08 0.12 0.2 0.35 0.6 1; do
  start ""
  # The first line, looked for every 5 ms: the ASCII of it is enough.
  for _ in $(seq 4000); do
    grep -aq "] data root " "$work/trace" 2>/dev/null && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.005
  done
  grep -aq "] data root " "$work/trace" 2>/dev/null || fail "the program traced no data root"
  sleep "$delay"
  stop "TERM $delay s after its first line"
  echo "term at start: TERM $delay s after its first line ended the program with 0"
done
