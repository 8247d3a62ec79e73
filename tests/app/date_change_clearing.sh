#!/usr/bin/env bash
# The day's clearing in the running program: the test quote server's
# futures-roll announces the next trade date twice after 40 market packets,
# headless in real time with the trade-report receiver on. The packet
# thread clears the old current-status tables and the kernels with the
# manager's four other routines stopped, starts them again, the market goes
# on under the new date (its ticks filed under it), and the program ends on
# TERM.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
tickdump=$4
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --universe small --days 5
# A first start restarts on the server's name tables, and a roll that came
# before it left that session (the server sends it 40 packets into the day,
# a slow program is still there) would be lost with the session: a first
# run against a server that does not roll takes the tables.
start_server "$server" --universe small --scenario tcp-realtime --interval 20 --start 10:00 ||
  fail "the test server did not start"
program_data USED_DEAL=Y IPX_DEAL=Y
. "$(dirname "$0")/headless_program.sh"
start ""
wait_for 120 opened 1 || fail "the first start did not reach the quote main screen"
stop "the first start"
stop_server
start_server "$server" --universe small --scenario futures-roll --interval 20 --start 10:00 ||
  fail "the rolling test server did not start"
program_data USED_DEAL=Y IPX_DEAL=Y

# No key: the clearing logs in again, and an ESC there would end the login.
start ""
wait_for 300 traced "[C_TARNKernel] Terminate the routines beside the packet thread" ||
  fail "the second announcement of the new date did not clear on the packet thread"
wait_for 150 traced "☆★系統清盤完★☆" || fail "the old tables' clearing did not end"
wait_for 150 traced "[C_TARNKernel] Start the routines beside the packet thread again" ||
  fail "the routines were not started again after the clearing"
wait_for 150 traced "[C_TARNKernel] Receive[清盤] Clear End" || fail "the kernel manager did not end the clearing"
wait_for 150 traced "Deal 收到清盤包" || fail "the trade-report receiver did not hear of the clearing"
# The routines run again: the kernels go on taking the new day's packets.
pushed() { log; sed -n '/Start the routines beside the packet thread again/,$p' "$work/log" | grep -qF "C_KernelRoution Thread Running"; }
wait_for 150 pushed || fail "the kernels' routine did not run again after the clearing"
# The new day's trades are filed under its date: the listed stocks' tick
# file of the day after the roll holds a commodity.
day=$(sed -n 's/^-> futures roll to [0-9]*-\([0-9]*\)-\([0-9]*\):.*/\1\2/p' "$work/server.log")
[ -n "$day" ] || fail "the test server did not roll the day"
filed() { [ -f "$data/TICK/$day/STK" ] && "$tickdump" "$data/TICK/$day/STK" 2>/dev/null | grep -q "^  key "; }
wait_for 150 filed || fail "no tick of the new day is filed under TICK/$day"
stop "the day's clearing"
log
grep -qF "RI收到的清盤訊息[清盤]" "$work/log" && grep -qF "[C_TARNKernel] 台指清盤完成!!" "$work/log" ||
  fail "the futures kernel was not cleared"
[ "$(grep -cF "[C_TARNKernel] Receive[清盤] Clear Start" "$work/log")" -eq 1 ] ||
  fail "$(grep -cF "[C_TARNKernel] Receive[清盤] Clear Start" "$work/log") clearings for one new date"
echo "date change clearing: the new date announced twice cleared the old tables and the kernels on the packet thread, the routines ran again, the new day's ticks were filed under its date, the program ended on TERM"
