#!/usr/bin/env bash
# The main-force ranking (code 213), headless against the test quote
# server, over a data root whose broker stores mkhistory wrote: on the start
# screen's function menu (ESC from the spread list 476) B opens the broker
# menu, B and A (上市股票) the condition chooser, whose ENTER takes the ratio
# row (2.00%); ENTER twice takes the last stored day as the range. The
# ranking lists the listed stocks by 庫存; ENTER opens the top row's
# one-stock broker ranking in place, ESC there comes back, ESC leaves.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 60
[ -s "$data/HIS/Broker/TOP.DB" ] || fail "mkhistory wrote no TOP.DB"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

start "C_F9,ESC,B,B,A,ENTER,ENTER,ENTER,ENTER,ESC,ESC"
wait_for 150 traced "[主力選股排行] 以比例過濾 2.00% " || fail "B, B, A and ENTER on the function menu computed no ranking by ratio"
log
rows=$(grep -F "[主力選股排行] 以比例過濾" "$work/log" | head -n 1 | sed 's/.*筆數\([0-9]*\).*/\1/')
[ "$rows" -ge 4 ] || fail "the ranking has $rows rows"
wait_for 60 traced "[個股券商進出] " || fail "ENTER opened no one-stock ranking"
wait_for 60 traced "[主力選股排行] 離開 101" || fail "ESC did not come back to the ranking and leave it"
log
# The one-stock ranking ended first (its font size stored), then this screen.
order=$(grep -nF -e "m_iFontSize[" -e "[主力選股排行] 離開 101" "$work/log" | cut -d: -f1 | tr '\n' ' ')
set -- $order
[ "$#" -ge 2 ] && [ "$1" -lt "$2" ] || fail "the nested screen did not end before the ranking ($order)"
one=$(grep -F "[個股券商進出] " "$work/log" | head -n 1)
stop "the ranking"
echo "main force ranking: $rows listed stocks by ratio 2.00%; ENTER: ${one#*] }"
