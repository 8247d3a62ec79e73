#!/usr/bin/env bash
# A hundred manual clearings in a row (ESC, S, then D and Y a hundred times,
# Q), headless against the test quote server in real time, with the
# trade-report receiver on: each clears the kernels and, while their
# routines are stopped, the old current-status tables and ticks; none
# hangs, the receiver restarts its day log and the program ends on TERM.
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
# Every clearing of the kernel manager ended.
ended() { log; [ "$(grep -cF "[C_TARNKernel] Receive[手動清盤] Clear End" "$work/log")" -ge "$rounds" ]; }
wait_for 150 ended || fail "$(grep -cF "[C_TARNKernel] Receive[手動清盤] Clear End" "$work/log") of $rounds kernel clearings ended"
# Every one emptied the old tables too, inside the kernel manager's window.
tables() { log; [ "$(grep -cF "☆★系統清盤完★☆" "$work/log")" -ge "$rounds" ]; }
wait_for 150 tables || fail "the old tables were cleared $(grep -cF "☆★系統清盤完★☆" "$work/log") of $rounds times"
wait_for 150 traced "Deal 收到清盤包" || fail "the trade-report receiver did not restart its day log"
stop "$rounds manual clearings"
log
[ "$(grep -cF "●● RIKernel手動清盤 ●●" "$work/log")" -ge "$rounds" ] ||
  fail "the futures kernel saw $(grep -cF "●● RIKernel手動清盤 ●●" "$work/log") of $rounds clearings"
echo "manual clearing: $rounds clearings in a row, the kernels, the old tables and the trade-report log cleared, the program ended on TERM"
