#!/usr/bin/env bash
# The wave analysis chart (code 150) against the test quote server,
# headless: F7 on the quote main screen opens it on the server's weighted
# index statistics (its frame kept as PNG, copied to $TQ_SNAPSHOT_DIR when
# set); the rows are counted when it closes. L steps the frame code in
# RT_WAVE.DAT (default 15), TAB switches to the OTC market, ESC back to 144.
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

state() { od -An -tu1 "$data/SYSTEM/RT_WAVE.DAT" 2>/dev/null | tr -s ' ' | sed 's/^ //'; }
kept() { keep_frame wave; }

start "F7"
wait_for 60 traced "[潮汐分析圖] IN 市場[0]" || fail "F7 did not open the wave analysis chart"
# The statistics' back-fill can come after the screen opened (a loaded
# machine): the screen traces its rows whenever it starts (or stops) having
# them ("有資料"); the frame is taken after them, and the rows are counted
# again when the screen closes.
has_rows() { log; grep -F '[潮汐分析圖] 有資料' "$work/log" | tail -n 1 | grep -E -q '市場\[0\] 筆數\[[1-9][0-9]*\]'; }
wait_for 90 has_rows || fail "the wave analysis chart got no rows of the weighted index"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the wave analysis chart"
wait_for 30 kept || fail "the wave analysis chart's frame does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/wave.png" "$TQ_SNAPSHOT_DIR/wave-analysis.png" || true
wait_for 90 has_rows || fail "the wave analysis chart lost its rows of the weighted index"
stop
fed() { log; grep -E -q '\[潮汐分析圖\] OUT \[[0-9]+\] 市場\[0\] 筆數\[[1-9][0-9]*\]' "$work/log"; }
fed || fail "the wave analysis chart read no rows of the weighted index"
[ "$(state)" = "15" ] || fail "RT_WAVE.DAT holds $(state), not 15"

start "F7,L"
wait_for 60 traced "[潮汐分析圖] OUT [150]" || fail "L did not rebuild the chart"
stop
[ "$(state)" = "12" ] || fail "L left RT_WAVE.DAT at $(state), not 12"

start "F7,TAB"
wait_for 60 traced "[潮汐分析圖] IN 市場[1]" || fail "TAB did not switch to the OTC market"
stop

start "F7,ESC"
wait_for 60 traced "[潮汐分析圖] OUT [144]" || fail "ESC did not leave the chart for 144"
stop
echo "wave analysis chart: ok"
