#!/usr/bin/env bash
# The depository holdings table (code 251), headless against the test quote
# server, over a data root whose depository ring files mkhistory wrote: on
# the start screen's function menu (ESC from the spread list 476) C opens
# the foreign investor table (231), whose market menu's C (集保庫存) opens
# it; A (上市股票) and a date range of the ring's days show the listed
# stocks' holdings in two ranked half grids; SPACE on the 增減 column sorts
# them; ESC leaves to 231. A second visit of the same range reads the
# result file the first one wrote instead of computing. The table's frame
# is kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

history_root --days 60
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
kept() { keep_frame depository_table; }
# Lit pixels (above a tenth of full brightness) in a crop of the kept frame.
lit() { convert "$work/depository_table.png" -crop "$1" +repage -threshold 10% -format "%[fx:mean]" info: 2>/dev/null; }

# The date dialog lists the days of 2330's ring, the cursor on the last:
# eight days up and ENTER take the start, eight down and ENTER the last day
# as the end. Ctrl+RIGHT three times puts the title cursor on 增減, SPACE sorts by it.
up8=UP,UP,UP,UP,UP,UP,UP,UP
keys=C_F9,ESC,C,C,A,$up8,ENTER,${up8//UP/DOWN},ENTER
start "$keys,C_RIGHT,C_RIGHT,C_RIGHT,SPACE"
wait_for 150 traced "[iForeignInvestorTable] IN" || fail "C on the function menu did not open the foreign investor table"
wait_for 60 traced "[iDepositoryHoldingsTable] IN" || fail "C 集保庫存 on 231's market menu did not open the depository table"
wait_for 60 traced "[集保庫存] 種類0 筆數" || fail "the table computed no rows of the listed stocks"
wait_for 60 traced "[集保庫存分析表] 排序 增減" || fail "SPACE on the title cursor three columns right did not sort by 增減"
log
rows=$(grep -F "[集保庫存] 種類0 筆數" "$work/log" | tail -n 1 | sed 's/.*筆數\([0-9]*\).*/\1/')
[ "$rows" -ge 4 ] || fail "the table has $rows rows"
ls "$data/GHR/"*.TBX >/dev/null 2>&1 || fail "no result file of the range in GHR"
grep -qF "[status] 計算中" "$work/log" || fail "the first visit did not compute the range"
# Both grids hold rows: text lit in the name columns of either half.
filled() {
  kept || return 1
  local one two
  one=$(lit 200x80+10+60) && two=$(lit 200x80+530+60) || return 1
  echo "first $one, second $two" >"$work/lit"
  awk -v a="$one" -v b="$two" 'BEGIN { exit !(a > 0.02 && b > 0.02) }'
}
wait_for 60 filled || fail "the grids stay blank ($(cat "$work/lit" 2>/dev/null))"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/depository_table.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the first visit"
first=$(ls "$data/GHR/"*.TBX)

# The same range again: read back, nothing computed; ESC leaves to 231.
start "$keys,ESC"
wait_for 150 traced "[iDepositoryHoldingsTable] OUT" || fail "ESC did not leave the depository table"
log
grep -qF "[status] 計算中" "$work/log" && fail "the second visit computed the range again"
# 231 is where the table leaves to: the foreign investor table opens again.
back_in_231() { log; [ "$(grep -cF "[iForeignInvestorTable] IN" "$work/log")" -ge 2 ]; }
wait_for 60 back_in_231 || fail "ESC did not lead to 231"
stop "the second visit"
[ "$(ls "$data/GHR/"*.TBX)" = "$first" ] || fail "the second visit wrote another result file"
echo "depository table: $rows listed rows, the range's file read back"
