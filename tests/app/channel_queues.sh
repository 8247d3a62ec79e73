#!/usr/bin/env bash
# Every queue of the program is read: a first start on a fresh data root
# against the test quote server's flood (a few thousand packets), then,
# once the server has sent them all, the program's channel listeners are
# asked for their loads (SIGUSR1 traces them through the channel manager)
# until every listener holds at most a small number of blocks. A listener
# that nobody reads keeps its blocks: the test fails with its channel's name.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
packets=4000
bound=64
fail() {
  echo "channel queues: $1"
  [ -e "$work/log" ] && grep -v pNewItem "$work/log" | tail -n 30
  [ -e "$work/server.log" ] && tail -n 10 "$work/server.log"
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
. "$(dirname "$0")/headless_program.sh"
data=$work/data
mkdir -p "$data" "$work/frames"
# The first start brings the name table (the flood pushes no files).
start_server "$server" --scenario tcp-realtime --interval 20
printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\n' "$address" >"$data/CONFIG.DAT"
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop
stop_server

start_server "$server" --scenario flood --interval 20 --count "$packets"
printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\n' "$address" >"$data/CONFIG.DAT"
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the second start did not reach the quote main screen"
sent() { grep -qF -- "-> all $packets market packets sent" "$work/server.log"; }
wait_for 120 sent || fail "the server did not send its $packets packets"

# The number of reports so far, and the last one's "NAME<TAB>BLOCKS" lines.
reports() { log; grep -cF "[Channel] listener loads of" "$work/log" || true; }
loads() {
  awk '/\[Channel\] listener loads of/ { out = cur; cur = ""; next }
       /\[Channel\] listener \[/ { l = $0; sub(/^.*\[Channel\] listener \[/, "", l)
         b = l; sub(/^.*\] holds \[/, "", b); sub(/\] blocks.*$/, "", b); sub(/\] holds \[.*$/, "", l)
         cur = cur l "\t" b "\n" }
       END { printf "%s", out }' "$work/log"
}
drained() {
  local before
  before=$(reports)
  kill -USR1 "$program_pid"
  asked() { [ "$(reports)" -gt "$before" ]; }
  wait_for 30 asked || fail "SIGUSR1 brought no report of the listener loads"
  loads >"$work/loads"
  [ -s "$work/loads" ] || fail "the report lists no listener"
  ! awk -F'\t' -v b="$bound" '$2 > b { found = 1 } END { exit !found }' "$work/loads"
}
# The readers drain what the flood queued; a queue that nobody reads never does.
wait_for 60 drained || fail "listeners still hold more than $bound blocks after the flood: $(awk -F'\t' -v b="$bound" '$2 > b { printf "[%s] %s blocks; ", $1, $2 }' "$work/loads")"
grep -qF "TsEvent" "$work/loads" || fail "the report does not list the server events' channel"
stop
echo "channel queues: after $packets packets of the flood every one of $(wc -l <"$work/loads") listeners holds at most $bound blocks"
