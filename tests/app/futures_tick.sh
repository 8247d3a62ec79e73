#!/usr/bin/env bash
# The futures tick trend screen RT_TTick, headless against the test quote
# server: A_F2 on the quote main screen shows the index futures block and
# ENTER on its first contract (below the spot row 台指現, which has no book)
# opens the futures tick trend screen through
# 145; while the server trades, the screen follows the contract. When the
# program ends the screen says its ticks, its last trade and its best bid
# and ask, which must be the contract's. A second run shows two areas (INS),
# moves to the lower one (S_TAB) and turns it into the tick list (SPACE) and
# the strip list (TAB). Both frames are kept as PNG (copied to
# $TQ_SNAPSHOT_DIR when set).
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

start "A_F2,DOWN,ENTER"
wait_for 60 traced "[RT_TTick] IN" || fail "ENTER on the index futures block did not open the futures tick trend screen"
# Back-fill and pushes may come well after the screen opened: wait for them.
wait_for 120 traced "走勢資料到達[" || fail "the futures tick trend screen got no ticks with a best bid"
traced "[RT_TTick] OUT" && fail "the futures tick trend screen left by itself"
snapshot futures_tick
stop
log
line=$(grep -F "[RT_TTick] " "$work/log" | grep -F "走勢筆數[" | tail -n 1)
[ -n "$line" ] || fail "the futures tick trend screen did not say its ticks"
shown=$(sed 's/.*走勢筆數\[\([0-9]*\)\].*/\1/' <<<"$line")
last=$(sed 's/.*最後成交\[\([0-9]*\)\].*/\1/' <<<"$line")
bid=$(sed 's/.*委買一\[\([0-9]*\)\].*/\1/' <<<"$line")
ask=$(sed 's/.*委賣一\[\([0-9]*\)\].*/\1/' <<<"$line")
[ "$shown" -gt 0 ] || fail "the screen showed no tick of the contract: $line"
[ "$last" -gt 0 ] || fail "the screen's last trade is $last: $line"
[ "$bid" -gt 0 ] && [ "$ask" -ge "$bid" ] || fail "the screen's best bid $bid and ask $ask: $line"
# Prices of the TX contracts are near 23045 points (whole points).
[ "$last" -gt 20000 ] && [ "$last" -lt 26000 ] || fail "the last trade $last is no TX price"

start "A_F2,DOWN,ENTER,INS,S_TAB,SPACE,TAB"
wait_for 60 at_least "[RT_TTick] IN" 4 || fail "INS, SPACE and TAB did not rebuild the screen"
snapshot futures_tick_two
stop
set=$(find "$data" -iname RT_TTICK.SET | head -n 1)
[ -n "$set" ] || fail "no RT_TTICK.SET"
echo "futures tick: ENTER on the futures block opens RT_TTick on the server's contract; INS, SPACE and TAB rebuild it"
