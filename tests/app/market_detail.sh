#!/usr/bin/env bash
# The market time-sharing detail screen (code 148) against the test quote
# server, headless: F6 on the quote main screen opens it on the server's
# weighted index with its order and trade statistics ticks (its frame kept
# as PNG, copied to $TQ_SNAPSHOT_DIR when set); the ticks are counted when
# it closes. TAB steps the table mode in RT_WTBL.DAT (defaults 2, 15), F6
# leads on to the market order statistics screen 149, ESC back to 144.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

state() { od -An -tu1 "$data/SYSTEM/RT_WTBL.DAT" 2>/dev/null | tr -s ' ' | sed 's/^ //'; }
kept() { keep_frame detail; }

start "F6"
wait_for 60 traced "[大盤分時明細] IN 模式[2]" || fail "F6 did not open the market detail screen"
# The index ticks' back-fill can come after the screen opened (a loaded
# machine): the screen traces its tick count whenever it starts (or stops)
# having ticks ("有資料"); the ticks are counted again when it closes.
has_ticks() {
  log
  grep -F '[大盤分時明細] 有資料' "$work/log" | tail -n 1 | grep -E -q '模式\[2\] 筆數\[[1-9][0-9]*\]'
}
wait_for 90 has_ticks || fail "the market detail screen got no ticks of the weighted index"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the market detail screen"
wait_for 30 kept || fail "the market detail screen's frame does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/detail.png" "$TQ_SNAPSHOT_DIR/market-detail.png" || true
wait_for 90 has_ticks || fail "the market detail screen lost its ticks of the weighted index"
stop
fed() { log; grep -E -q '\[大盤分時明細\] OUT \[[0-9]+\] 模式\[2\] 筆數\[[1-9][0-9]*\]' "$work/log"; }
fed || fail "the market detail screen found no ticks of the weighted index"
[ "$(state)" = "2 15" ] || fail "RT_WTBL.DAT holds $(state), not the defaults"

start "F6,TAB"
wait_for 60 traced "[大盤分時明細] OUT [148] 模式[3]" || fail "TAB did not step the table mode"
wait_for 60 traced "[大盤分時明細] IN 模式[3]" || fail "TAB did not open the OTC one-minute table"
stop
[ "$(state)" = "3 15" ] || fail "TAB left RT_WTBL.DAT at $(state), not 3 15"

start "F6,F6"
wait_for 60 traced "[大盤分時明細] OUT [149]" || fail "F6 on the market detail screen did not lead to 149"
wait_for 60 traced "[大盤委託統計] IN" || fail "F6 on the market detail screen did not open the order statistics"
stop

start "F6,ESC"
wait_for 60 traced "[大盤分時明細] OUT [144]" || fail "ESC did not leave the market detail screen for 144"
stop
echo "market detail screen: ok"
