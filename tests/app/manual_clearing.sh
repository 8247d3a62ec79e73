#!/usr/bin/env bash
# A hundred manual clearings in a row (ESC, S, then D and Y a hundred times,
# Q), headless against the test quote server in real time, with the
# trade-report receiver on: each clears the kernels and posts the old
# tables' clearing to the packet thread, none hangs, the program goes on
# receiving the market afterwards and ends on TERM.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --universe small --days 5
start_server "$server" --universe small --scenario tcp-realtime --interval 20 --start 10:00 ||
  fail "the test server did not start"
program_data USED_DEAL=Y IPX_DEAL=Y
. "$(dirname "$0")/headless_program.sh"

rounds=${TQ_CLEARINGS:-100}
keys=ESC,S
for _ in $(seq "$rounds"); do keys=$keys,D,Y; done
start "$keys,Q"
cleared() { log; [ "$(grep -cF "[手動清盤] the push set, the markets and the old tables are cleared" "$work/log")" -ge "$1" ]; }
wait_for 600 cleared "$rounds" ||
  fail "$(grep -cF "[手動清盤] the push set" "$work/log") of $rounds clearings ran"
wait_for 150 traced "[menu] 系統服務 -> 27" || fail "Q did not leave the utilities menu after the clearings"
# The market goes on after the last clearing: the kernels' own clearing
# ends, and the packet thread runs the posted one.
wait_for 150 traced "☆★系統清盤完★☆" || fail "the old tables were never cleared"
wait_for 150 traced "Deal 收到清盤包" || fail "the trade-report receiver did not restart its day log"
stop "$rounds manual clearings"
log
[ "$(grep -cF "●● RIKernel手動清盤 ●●" "$work/log")" -ge "$rounds" ] ||
  fail "the futures kernel saw $(grep -cF "●● RIKernel手動清盤 ●●" "$work/log") of $rounds clearings"
echo "manual clearing: $rounds clearings in a row, the kernels, the old tables and the trade-report log cleared, the program ended on TERM"
