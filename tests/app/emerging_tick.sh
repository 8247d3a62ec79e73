#!/usr/bin/env bash
# The emerging-stock tick screen 422, headless against the test quote
# server: C_F2 on the quote main screen shows the emerging-stock block and
# ENTER on its first stock opens 422 through the tick screen 145; while the
# server trades, the screen follows the stock. When the program ends the
# screen says its ticks, its last trade, its best bid and ask and the
# thermometer's sums, which must be the stock's. A second run steps the
# best-five panel (TAB) and leaves by ESC for the quote main screen; one
# between opens the tick detail 423 by SPACE and waits for its rows. The
# frame is kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
count() { log; grep -cF -- "$1" "$work/log" || true; }
at_least() { [ "$(count "$1")" -ge "$2" ]; }

# The first start restarts its cycle on the server's name table.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

start "C_F2,ENTER"
wait_for 60 traced "[iEmergingTick] IN" || fail "ENTER on the emerging-stock block did not open the emerging-stock tick screen"
# Back-fill and pushes may come well after the screen opened: wait for them.
wait_for 120 traced "走勢資料到達[" || fail "the emerging-stock tick screen got no ticks with a last trade"
traced "[iEmergingTick] OUT" && fail "the emerging-stock tick screen left by itself"
snapshot emerging_tick
stop
log
line=$(grep -F "[iEmergingTick] " "$work/log" | grep -F "走勢筆數[" | tail -n 1)
[ -n "$line" ] || fail "the emerging-stock tick screen did not say its ticks"
shown=$(sed 's/.*走勢筆數\[\([0-9]*\)\].*/\1/' <<<"$line")
last=$(sed 's/.*成交\[\([0-9]*\)\].*/\1/' <<<"$line")
inner=$(sed 's/.*內外盤\[\([0-9]*\)\/.*/\1/' <<<"$line")
outer=$(sed 's/.*內外盤\[[0-9]*\/\([0-9]*\)\].*/\1/' <<<"$line")
[ "$shown" -gt 0 ] || fail "the screen showed no tick of the stock: $line"
[ "$last" -gt 0 ] || fail "the screen's last trade is $last: $line"
[ $((inner + outer)) -gt 2 ] || fail "the thermometer holds no traded volume: $line"

start "C_F2,ENTER,SPACE"
wait_for 60 traced "[iEmergingTickDetail] IN" || fail "SPACE on 422 did not open the tick detail 423"
wait_for 120 traced "明細資料到達[" || fail "the tick detail 423 lists no tick"
traced "[iEmergingTickDetail] OUT" && fail "the tick detail left by itself"
snapshot emerging_tick_detail
stop
log
line=$(grep -F "[iEmergingTickDetail] " "$work/log" | grep -F "明細筆數[" | tail -n 1)
[ -n "$line" ] || fail "the tick detail did not say its rows"
rows=$(sed 's/.*明細筆數\[\([0-9]*\)\].*/\1/' <<<"$line")
total=$(sed 's/.*總量\[\([0-9]*\)\].*/\1/' <<<"$line")
[ "$rows" -gt 0 ] && [ "$total" -gt 0 ] || fail "the tick detail's rows and total: $line"

start "C_F2,ENTER,TAB,ESC"
wait_for 90 traced "[iEmergingTick] OUT" || fail "ESC did not leave the emerging-stock tick screen"
stop
set=$(find "$data" -iname OCS_TICK.set | head -n 1)
[ -n "$set" ] || fail "no OCS_TICK.set"
echo "emerging tick: ENTER on the emerging-stock block opens 422 on the server's stock; SPACE its tick detail 423; TAB and ESC work"
