#!/usr/bin/env bash
# The margin trading table (code 191), headless against the test quote
# server, over a data root whose margin rings and market day bars mkhistory
# wrote: on the start screen's function menu (ESC from the spread list 476)
# O opens it, A (上市股票), the view menu's A (買進/成交量) and a date range
# of the market ring's days show the listed stocks' margin rows; T shows the
# market's margin totals over the range, a key closes them; ESC goes back to
# the view menu and Q leaves to the start screen 101. The table's frame and
# the totals panel are kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 60
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

# The date dialog lists the days of the market ring 1000 (every day but
# Sundays), the cursor on the last: eight days up and ENTER take the start,
# eight down and ENTER the last day as the end. When the eighth day up is a
# Saturday (no market day: the panel asks for the day history), nine.
keys_up() { local s="" i; for ((i = 0; i < $1; i++)); do s+="UP,"; done; echo "${s%,}"; }
asked() { traced "[融資融券總計] 請電傳技術分析歷史資料至"; }
totals_or_asked() { traced "[融資融券總計] 1000 起" || asked; }
for n in 8 9; do
  up8=$(keys_up "$n")
  start "C_F9,ESC,O,A,A,$up8,ENTER,${up8//UP/DOWN},ENTER,T"
  wait_for 150 traced "[iMarginTradingTable] IN" || fail "O on the function menu did not open the margin table"
  wait_for 90 traced "[融資融券] 種類0 檢視0 筆數" || fail "the table computed no rows of the listed stocks"
  wait_for 60 totals_or_asked || fail "T did not show the market's margin totals"
  log
  traced "[融資融券總計] 1000 起" && break
  [ "$n" = 8 ] || fail "T did not show the market's margin totals"
  stop "a start on a Saturday"
done
log
rows=$(grep -F "[融資融券] 種類0 檢視0 筆數" "$work/log" | tail -n 1 | sed 's/.*筆數\([0-9]*\).*/\1/')
[ "$rows" -ge 4 ] || fail "the table has $rows rows"
ls "$data/YLOAN/"*.OIC >/dev/null 2>&1 || fail "no result file of the range in YLOAN"
grep -F "[融資融券總計] 1000 起" "$work/log" | grep -q "當沖[1-9]" || fail "the totals got no day-trade lots of the rows"
wait_for 30 keep_frame margin_totals || fail "no frame of the totals panel"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/margin_totals.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the first visit"

# The same range again, then a key for the panel, ESC to the view menu and
# Q out of the table to 101.
start "C_F9,ESC,O,A,A,$up8,ENTER,${up8//UP/DOWN},ENTER,T,SPACE,ESC,Q"
wait_for 150 traced "[iMarginTradingTable] OUT" || fail "ESC and Q did not leave the margin table"
log
grep -qF "[融資融券] 檢視0 結果1" "$work/log" || fail "ESC in the view did not go back to the view menu"
stop "the second visit"
echo "margin table: $rows listed rows and the market totals"
