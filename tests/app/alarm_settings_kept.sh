#!/usr/bin/env bash
# A data root that holds the user's alarm settings: the program starts
# against the test quote server, shows live quotes and ends, and
# UserAlam\ALARM.SET is byte for byte what it was (the alarm kernel reads it;
# only the alarm-manager sessions will write it, through the settings file's
# own writer). The kernel adds only its day's message log, LOG\<date>.AM.
set -euo pipefail
bin=$1
server=$2
ddeclient=$3
fixture=$4
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
fail() {
  echo "alarm settings kept: $1"
  [ -e "$work/log" ] && tail -n 40 "$work/log"
  [ -e "$work/out" ] && tail -n 100 "$work/out"
  exit 1
}

start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data
mkdir -p "$data/UserAlam"
cp "$fixture" "$data/UserAlam/ALARM.SET"
TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
  "$bin" --headless --data "$data" >"$work/out" 2>&1 &
program_pid=$!
live() { "$ddeclient" --socket "$work/dde.sock" --count 1 2330 TRADE 2>/dev/null | grep -E ' [1-9][0-9]*(\.[0-9]+)?$' >/dev/null; }
wait_for 120 live || fail "2330 has no trade price"
kill -TERM "$program_pid"
rc=0
wait "$program_pid" || rc=$?
program_pid=""
[ "$rc" = 0 ] || fail "twquote ended with $rc"
cmp "$fixture" "$data/UserAlam/ALARM.SET" || fail "ALARM.SET changed"
[ -z "$(find "$data/UserAlam" -mindepth 1 ! -name ALARM.SET ! -path "$data/UserAlam/LOG" ! -regex '.*/LOG/[0-9]*\.AM')" ] ||
  fail "the alarm folder gained files: $(find "$data/UserAlam" -mindepth 1)"
echo "alarm settings kept: ALARM.SET is unchanged after a start with live quotes"
