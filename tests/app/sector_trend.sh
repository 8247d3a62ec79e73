#!/usr/bin/env bash
# The sector index trends (code 147) against the test quote server's full
# universe from 09:00 (30 market seconds a second, so that the trends grow), headless: F5 on the quote main screen opens the 19-category
# page of the listed sectors (the sector-kind kernel's STKTYPE kinds) over
# the weighted index; its trend view and, after SPACE, its values view are
# kept as PNG (copied to $TQ_SNAPSHOT_DIR when set). The sectors with ticks
# are counted when the screen closes. F5 and TAB change the page mode in
# RT_NINE.DAT, L cycles its frame code, Alt+F5 leads to the sector money
# flow 152 and ESC back to 144.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --universe full --start 09:00 --speed 30 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

# The first start restarts on the server's name table: later runs have it at once.
start ""
wait_for 120 opened 1 || fail "the quote main screen did not open"
wait_for 60 traced "iReadX_StockName[1]" || fail "no stock name table"
stop "the first start"

state() { od -An -tu1 "$data/SYSTEM/RT_NINE.DAT" 2>/dev/null | tr -s ' ' | sed 's/^ //'; }
kept() { keep_frame nine; }
# The page with the sectors' ticks: the back-fill can come after the screen
# opened (a loaded machine), so the frame is taken once the server played on.
snapshot() {
  local now
  now=$(date +%s)
  wait_for 30 fresh "$now" || fail "no frame of the $1"
  settle 8
  wait_for 30 kept || fail "the frame of the $1 does not read"
  [ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/nine.png" "$TQ_SNAPSHOT_DIR/$2.png" || true
}

start "F5"
wait_for 90 traced "[類股走勢] IN 模式[1]" || fail "F5 did not open the sector index trends"
log
pages=$(grep -oE '\[類股走勢\] IN 模式\[1\] 類股\[[0-9]+\] 頁數\[[0-9]+\]' "$work/log" | head -n 1)
count=$(echo "$pages" | sed -E 's/.*類股\[([0-9]+)\].*/\1/')
[ "${count:-0}" -ge 20 ] || fail "the 19-category page lists ${count:-no} sectors: $pages"
# The sectors' ticks come by the back-fill and live; the screen traces how
# many have some each time that changes.
trading() { log; grep -E -q '\[類股走勢\] 有走勢\[([5-9]|[1-9][0-9]+)\]' "$work/log"; }
wait_for 120 trading || fail "fewer than five sectors of the page got ticks"
snapshot "trend view" sector-trend
stop "the trend view"
traded() { log; grep -E -q '\[類股走勢\] OUT \[[0-9]+\] 模式\[1\] 類股\[[0-9]+\] 有走勢\[([5-9]|[1-9][0-9]+)\]' "$work/log"; }
traded || fail "fewer than five sectors of the page had ticks"
[ "$(state)" = "0 15 1" ] || fail "RT_NINE.DAT holds $(state), not the defaults"

start "F5,SPACE"
wait_for 90 traced "[類股走勢] IN 模式[1]" || fail "F5 did not open the sector index trends for SPACE"
snapshot "values view" sector-trend-values
stop "the values view"

# F5 takes the 19-category page to the 9-category one (mode 0), TAB back to 1.
start "F5,F5"
wait_for 90 traced "[類股走勢] OUT [147] 模式[0]" || fail "F5 did not switch to the 9-category page"
wait_for 60 traced "[類股走勢] IN 模式[0]" || fail "the 9-category page did not open"
snapshot "9-category page" sector-trend-nine
stop "the 9-category page"
[ "$(state)" = "0 15 0" ] || fail "F5 left RT_NINE.DAT at $(state), not mode 0"
start "F5,TAB"
wait_for 90 traced "[類股走勢] OUT [147] 模式[1]" || fail "TAB did not take mode 0 to 1"
stop "TAB"
[ "$(state)" = "0 15 1" ] || fail "TAB left RT_NINE.DAT at $(state), not mode 1"
for code in 12 10 8 15; do
  start "F5,L"
  wait_for 90 traced "[類股走勢] OUT [147]" || fail "L did not rebuild the page"
  stop "L"
  [ "$(state | cut -d' ' -f2)" = "$code" ] || fail "L left the frame code $(state | cut -d' ' -f2), not $code"
done

start "F5,A_F5"
wait_for 90 traced "[類股走勢] OUT [152]" || fail "Alt+F5 did not lead to 152"
wait_for 60 traced "[類股資金分佈] IN" || fail "Alt+F5 did not open the sector money flow"
stop "Alt+F5"
start "F5,ESC"
wait_for 90 traced "[類股走勢] OUT [144]" || fail "ESC did not lead back"
stop "ESC"
echo "sector index trends: F5 opens screen 147 on the server's sectors; F5, TAB and L change its state; Alt+F5 and ESC lead on"
