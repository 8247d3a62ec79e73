#!/usr/bin/env bash
# Large settings files, headless against the test quote server's push
# scenario. A pushed CONFIG.DAT of 80,000 keys (960 kB) is laid over the
# user's while the login goes on: the server's "#REAL_TIME" (the client asked
# for real time) comes within 5 s of its "#ALL FILES CHECKED", the user's
# address and kept keys stay and the pushed keys are taken. A pushed
# CONFIG.DAT past the bound a settings file has is refused before a byte of
# it is written, and the login goes on to real time. A pushed TWQUOTE.LCK is
# refused: a second start on the same data root still says the first runs.
# A user's CONFIG.DAT of a million keys (12 MB) is read at the start, and
# TERM while the program reads it ends the program within 5 s.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
printf 'HIS_DAYMAX=500\r\n' >"$work/push"
start_server "$server" --scenario push-file --push-file "$work/push" --push-name CONFIG.DAT ||
  fail "the test server did not start"
program_data "USED_DEAL=Y" "DEAL_SENDERS=10.1.2.3" "REMOTE_EXEC=N" "HIS_DAYMAX=32767"
. "$(dirname "$0")/headless_program.sh"

# serve: the test server again on the same address, pushing $work/push as CONFIG.DAT.
serve() {
  stop_server
  rm -f "$work/server.log"
  "$server" --address "$address" --scenario push-file --push-file "$work/push" --push-name CONFIG.DAT \
    >"$work/server.log" 2>&1 &
  server_pid=$!
  listening() { grep -q "^listening on" "$work/server.log" 2>/dev/null; }
  wait_for 60 listening || fail "the test server did not start again on $address"
}
key() { tr -d '\r' <"$data/CONFIG.DAT" | awk -F= -v k="$1" '$1 == k { v = $2 } END { print v }'; }
checked() { grep -q -- "-> #ALL FILES CHECKED" "$work/server.log"; }
real_time() { grep -q -- "-> #REAL_TIME" "$work/server.log"; }
now_ms() { date +%s%3N; }

# 1. 80,000 keys: the login reaches real time within 5 s of the files checked.
{ printf '[SYSTEM]\r\nIP_ADDR=127.9.9.9\r\nDEAL_SENDERS=127.9.9.9\r\nREMOTE_EXEC=Y\r\nHIS_DAYMAX=500\r\n'
  seq -f 'K%07g=V' 1 80000 | sed 's/$/\r/'; } >"$work/push"
serve
start ""
wait_for 120 checked || fail "the 80,000-key push was not played"
checked_at=$(now_ms)
limit=$(( 5000 * wait_factor ))
until real_time; do
  (( $(now_ms) - checked_at <= limit )) || fail "no real time within $(( limit / 1000 )) s of the files checked (80,000 keys pushed)"
  sleep 0.05
done
echo "real time $(( $(now_ms) - checked_at )) ms after the files checked"
wait_for 60 traced "pushed [CONFIG.DAT]: the keys [" || fail "the 80,000-key push was not merged"
stop "the 80,000-key push"
[ "$(key IP_ADDR)" = "$address" ] || fail "IP_ADDR is $(key IP_ADDR), not $address"
[ "$(key DEAL_SENDERS)" = 10.1.2.3 ] || fail "DEAL_SENDERS is $(key DEAL_SENDERS), not the user's 10.1.2.3"
[ "$(key REMOTE_EXEC)" = N ] || fail "REMOTE_EXEC is $(key REMOTE_EXEC), not the user's N"
[ "$(key HIS_DAYMAX)" = 500 ] || fail "HIS_DAYMAX is $(key HIS_DAYMAX), not the pushed 500"
[ "$(key K0080000)" = V ] || fail "the pushed keys were not taken"

# 2. Past the bound: refused before it is written; the user's file stays.
cp "$data/CONFIG.DAT" "$work/user"
{ printf '[SYSTEM]\r\nIP_ADDR=127.9.9.9\r\n'; seq -f 'K%07g=V' 1 400000 | sed 's/$/\r/'; } >"$work/push"
serve
start ""
wait_for 120 checked || fail "the push past the bound was not played"
wait_for 60 traced "refused [CONFIG.DAT]: $(stat -c %s "$work/push") bytes, past the 4194304 a push of CONFIG.DAT may bring" ||
  fail "the push past the bound was not refused by its size"
wait_for 60 real_time || fail "no real time after the refused push"
stop "the push past the bound"
[ -z "$(find "$data" -name '*.part')" ] || fail "a part of the refused push is left"
[ "$(key IP_ADDR)" = "$address" ] || fail "IP_ADDR is $(key IP_ADDR) after the refused push"
[ "$(key K0080000)" = V ] || fail "the user's keys are gone after the refused push"

# 3. The lock file pushed: refused, and a second start on the same data root
# still finds the first one running.
printf '1\r\n' >"$work/push"
serve_as() {
  stop_server
  rm -f "$work/server.log"
  "$server" --address "$address" --scenario push-file --push-file "$work/push" --push-name "$1" \
    >"$work/server.log" 2>&1 &
  server_pid=$!
  listening() { grep -q "^listening on" "$work/server.log" 2>/dev/null; }
  wait_for 60 listening || fail "the test server did not start again on $address"
}
for name in TWQUOTE.LCK twquote.lck; do
  serve_as "$name"
  start ""
  wait_for 120 checked || fail "the push of $name was not played"
  wait_for 60 traced "refused [$name]: the program-start check's manifest, the data root's lock file" ||
    fail "the push of $name was not refused"
  [ "$(tr -d '\0\r\n ' <"$data/TWQUOTE.LCK")" = "$program_pid" ] || fail "the lock file no longer names the running program after the push of $name"
  rm -f "$work/second.trace"
  TWQUOTE_TRACE_FILE="$work/second.trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde2.sock" \
    "$bin" --headless --data "$data" --keys "WAIT:1000,N" >"$work/second.out" 2>&1 &
  second=$!
  ended_within 60 "$second" || fail "the second start after the push of $name did not end on N"
  iconv -f CP950 -t UTF-8 -c "$work/second.trace" | grep -qF "雲梭星已在此視窗中執行" ||
    fail "the second start after the push of $name did not say the first one runs"
  kill -0 "$program_pid" 2>/dev/null || fail "the first program ended after the push of $name"
  stop "the push of $name"
done

# 4. A user's CONFIG.DAT of a million keys: TERM while it is read ends the program.
stop_server
{ tr -d '\r' <"$work/user" | sed 's/$/\r/'; seq -f 'U%07g=V' 1 1000000 | sed 's/$/\r/'; } >"$data/CONFIG.DAT"
start ""
# TERM as the start reads the file (over a second for a million keys).
wait_for 60 traced "讀取單機Config[CONFIG.DAT]" || fail "the start did not read the 12 MB CONFIG.DAT"
kill -TERM "$program_pid"
ended_within 5 "$program_pid" || fail "twquote did not end within 5 s of TERM while reading a 12 MB CONFIG.DAT"
program_pid=""
echo "pushed large config: 80,000 keys merged with real time in time, the user's keys kept; a push past 4 MiB refused; TWQUOTE.LCK refused with the lock held; TERM during a 12 MB read obeyed"
