#!/usr/bin/env bash
# The main-force condition chooser of the day chart, headless against the
# test quote server over a data root mkhistory wrote: F8 on 2330, TAB, C_J
# puts 進出 of the main force into the second box, F10 there opens the
# chooser on the ratio row, DOWN and ENTER choose 以張數過濾 with its
# default of 200 lots. The chooser writes FILTERF8.CFG and FILTERF8.DAT of
# the window's folder (SYSTEM with one window) whole, and the chart loads
# its main force again with the new condition.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 150 --minute-days 1
[ -s "$data/HIS/Broker/TOP.DB" ] || fail "mkhistory wrote no TOP.DB"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
loads() { log; [ "$(grep -cF "C_TekBrkDataPro Out Run" "$work/log")" -ge "$1" ]; }
dat() { find "$data" -maxdepth 2 -iname FILTERF8.DAT -path "*SYSTEM*" | head -1; }
written() { f=$(dat); [ -n "$f" ] && [ "$(od -An -tx1 "$f" | tr -d ' \n')" = "0100c800" ]; }

start DOWN,DOWN,F8,TAB,C_J,F10,DOWN,ENTER
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "F8 on 2330 did not open its day chart"
wait_for 60 written || fail "the chooser wrote no FILTERF8.DAT of kind 1, 200 lots ($(dat))"
cfg=$(find "$data" -maxdepth 2 -iname FILTERF8.CFG -path "*SYSTEM*" | head -1)
[ "$(od -An -tx1 "$cfg" | tr -d ' \n')" = "c800c8006400" ] || fail "FILTERF8.CFG is not 200, 200, 100"
wait_for 60 loads 2 || fail "the main force was not loaded again after the choice"

stop
echo "broker filter chooser: FILTERF8.DAT holds kind 1, 200 lots, and the main force was loaded again"
