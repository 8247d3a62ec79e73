#!/usr/bin/env bash
# The sector quote screen against the test quote server, headless: Q on the
# quote main screen opens screen 157, whose category grid lists the name
# table's sectors and, once the server's stocks trade, sectors with volume;
# its frame is kept as PNG (copied to $TQ_SNAPSHOT_DIR when set). ESC leads
# back to the quote main screen and the day's highs and lows are written.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

# The first start restarts on the server's name table: later runs reuse it.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

start "Q"
wait_for 60 traced "[iClassQuoMain] IN" || fail "Q did not open the sector quote screen"
# The small universe's four industries (three listed, one OTC) are the sectors.
traded() { log; grep -E -q '\[C_ClassQuoMain\]類股\[4\]列 有量\[[1-4]\]列' "$work/log"; }
wait_for 90 traded || fail "no sector showed the server's trades"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the sector quote screen"
settle 2
kept() { keep_frame sectors; }
wait_for 30 kept || fail "the sector screen's frame does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/sectors.png" "$TQ_SNAPSHOT_DIR/sector-quotes.png" || true
stop

# INS splits the screen: stock grid 1 lists the first sector's members
# (水泥: 1101); TAB gives it the focus and ENTER hands 1101 to the tick screen.
start "Q,INS"
listed() { log; grep -E -q '\[C_ClassQuoMain\]類股\[[0-9]+\]成分股\[1\]檔' "$work/log"; }
wait_for 60 listed || fail "INS opened no stock grid of the first sector's member"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the split view"
settle 2
kept() { keep_frame split; }
wait_for 30 kept || fail "the split view's frame does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/split.png" "$TQ_SNAPSHOT_DIR/sector-stocks.png" || true
stop

start "Q,INS,TAB,ENTER"
wait_for 60 traced "[RT_Tick] IN" || fail "ENTER on the stock grid did not open the tick screen"
stop

start "Q,ESC"
wait_for 60 traced "[iClassQuoMain] OUT" || fail "ESC did not leave the sector quote screen"
settle 1
stop
[ -n "$(find "$data" -name 'SYSCURFILE*.DAT' | head -n 1)" ] || fail "no day high/low file was written"
echo "sector_quotes: Q opened screen 157, its sectors showed the server's trades, INS listed a sector's stocks, ENTER opened one, ESC left"
