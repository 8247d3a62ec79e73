#!/usr/bin/env bash
# The broker-branch and depository charts of the day chart, headless
# against the test quote server, over a data root mkhistory wrote (its
# TOP.DB, StkVol.DB, MII.DB and GHR files): F8 on 2330, then TAB, C_J puts
# 進出 of the main force into the second box, TAB, C_O 庫存V into the third
# and TAB, HIDE_KEY_LSTORE 集保V into the fourth. The broker loader reads
# its windows and ends; the frame then shows the main force's bought lots
# (up) and sold lots (down) in the second box, the inventory line (yellow)
# in the third and the holdings line in the fourth. The frame is kept as
# PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

history_root --days 150 --minute-days 1
[ -s "$data/HIS/Broker/TOP.DB" ] || fail "mkhistory wrote no TOP.DB"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
kept() { keep_frame broker_chart; }
pixels() {
  convert "$work/broker_chart.png" -crop "$2" +repage -format %c histogram:info:- |
    awk -v c="$1" 'index($0, c) {n += $1} END {print n + 0}'
}
second_box=540x90+90+318
third_box=540x90+90+410

start DOWN,DOWN,F8,TAB,C_J,TAB,C_O,TAB,HIDE_KEY_LSTORE
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "F8 on 2330 did not open its day chart"
# The main force's loader walks its windows and ends.
wait_for 60 traced "C_TekBrkDataPro Out Run" || fail "the broker loader did not end"
now=$(date +%s)
bars() {
  fresh "$now" && kept || return 1
  bought=$(pixels "#A07000" "$second_box")
  sold=$(pixels "#A0A0A0" "$second_box")
  inventory=$(pixels "#FFFF00" "$third_box")
  [ "$bought" -ge 100 ] && [ "$sold" -ge 100 ] && [ "$inventory" -ge 60 ]
}
bought=0
sold=0
inventory=0
wait_for 30 bars || fail "the broker boxes have $bought bought, $sold sold and $inventory inventory pixels"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/broker_chart.png" "$TQ_SNAPSHOT_DIR/" || true

stop
log
grep -qF "Open TOP.DB Error" "$work/log" && fail "the program could not open TOP.DB"
echo "broker chart: 2330's main force with $bought bought and $sold sold bar pixels, $inventory inventory pixels"
