#!/usr/bin/env bash
# The screens agree at one moment, on the full simulated market: the test
# server plays a fixed number of packets as fast as the program reads them
# and then stands still, so every later start logs in to the same day.
# - The weighted index (1000): the index block of the quote main screen
#   (A_F5, its cell dump), its tick screen 542 (ENTER; what it says when it
#   closes) and its day chart (F8; the last bar's close) show one price, and
#   the block's 金額 and 542's 金額 one total in one unit (億).
# - 2330: its tick screen 145 (typed on the quote main screen) shows the
#   last trade and the volume of the program's record (read over DDE, the
#   record the quote grids show), and its day chart's last bar closes at it.
set -euo pipefail
bin=$1
server=$2
ddeclient=$3
mkhistory=$4
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
packets=300000
start_server "$server" --scenario tcp-realtime --universe full --speed max --count "$packets" ||
  fail "the test server did not start"
program_data
"$mkhistory" --data "$data" --universe full >"$work/mkhistory.log" 2>&1 || fail "mkhistory failed"

. "$(dirname "$0")/headless_program.sh"
export TWQUOTE_CELL_DUMP=$work/cells
traced() { log; grep -qF -- "$1" "$work/log"; }
frozen() { grep -qF -- "-> all $packets market packets sent" "$work/server.log"; }
# last_line TEXT: the newest trace line holding TEXT.
last_line() { log; grep -F -- "$1" "$work/log" | tail -n 1; }
# between LINE NAME: the value of NAME[...] in LINE.
between() { sed -n "s/.*$2\[\([^]]*\)\].*/\1/p" <<<"$1"; }
# cents TEXT: a shown number with two decimals in hundredths (+ and - kept).
cents() { awk -v s="$1" 'BEGIN { gsub(/[+%]/, "", s); printf "%d", s * 100 + (s < 0 ? -0.5 : 0.5) }'; }

# The index block's row of the weighted index, once the market stands still
# and two dumps a few seconds apart read alike.
start "A_F5"
wait_for 240 frozen || fail "the server did not play its $packets packets"
row() { iconv -f CP950 -t UTF-8 "$work/cells.0" 2>/dev/null | awk -F'\t' '$1 == "加權指數"'; }
titles() { iconv -f CP950 -t UTF-8 "$work/cells.0" 2>/dev/null | head -n 1; }
settled() {
  local a b
  a=$(row)
  [ -n "$a" ] || return 1
  sleep 3
  b=$(row)
  [ "$a" = "$b" ]
}
wait_for 120 settled || fail "the index block's weighted index row did not settle: $(row)"
column() { titles | tr '\t' '\n' | grep -nx -- "$1" | cut -d: -f1; }
block_row=$(row)
field() { cut -f"$(column "$1")" <<<"$block_row"; }
block_price=$(cents "$(field 成交)")
block_amount=$(field 金額)
stop "the index block"
[ "$block_price" -gt 0 ] || fail "the index block shows no price of the weighted index: $block_row"
awk -v a="$block_amount" 'BEGIN { exit !(a > 0) }' || fail "the index block shows no 金額 of the weighted index: $block_row"

# 542 of the weighted index: its last price and its 金額 when it closes.
start "A_F5,ENTER"
wait_for 120 traced "[iIndexTickScreen] 1000 走勢資料到達[" || fail "542 got no tick of the weighted index"
"$ddeclient" --socket "$work/dde.sock" --count 1 1000 TRADE >"$work/dde.index" 2>&1 || fail "no values of 1000"
stop "542"
line=$(last_line "[iIndexTickScreen] 1000 走勢筆數[")
[ -n "$line" ] || fail "542 did not say what it showed"
[ "$(between "$line" 成交)" = "$block_price" ] ||
  fail "542 closed on the price $(between "$line" 成交), the index block shows $block_price"
# 542 shows the amount with its decimals, the block with two: one 億 figure.
awk -v a="$(between "$line" 金額)" -v b="$block_amount" 'BEGIN { d = a - b; exit !(d < 0.01 && d > -0.01) }' ||
  fail "542's 金額 is $(between "$line" 金額), the index block's $block_amount (not one total in one unit)"

# The weighted index's day chart: today's bar closes at the block's price.
start "A_F5,ENTER,F8"
wait_for 150 traced "[Tek] 日線 IN 1000" || fail "F8 on 542 did not open the weighted index's day chart"
# The market stands still: the chart has what it reads at its start.
sleep 3
stop "the weighted index's day chart"
line=$(last_line "[Tek] 日線 1000 K線數[")
[ "$(between "$line" 今日K線)" = 1 ] || fail "the weighted index's day chart has no bar of today: $line"
[ "$(cents "$(between "$line" 最後收盤)")" = "$block_price" ] ||
  fail "the weighted index's day chart closes its last bar at $(between "$line" 最後收盤), the index block shows $block_price"

# 2330: the tick screen and the program's record, then the day chart.
start "TEXT:2330,ENTER"
wait_for 150 traced "[RT_Tick] IN" || fail "2330 typed on the quote main screen did not open its tick screen"
"$ddeclient" --socket "$work/dde.sock" --count 2 2330 TRADE VOLUME >"$work/dde.2330" 2>&1 || fail "no values of 2330"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of 2330's tick screen"
sleep 2
stop "2330's tick screen"
dde() { awk -v i="$1" -v s="$2" '$2 == i { v = $3 } END { printf "%d", v * s + (v < 0 ? -0.5 : 0.5) }' "$work/dde.2330"; }
line=$(last_line "[RT_Tick] 2330 走勢筆數[")
[ -n "$line" ] || fail "the tick screen did not say what it showed of 2330"
tick_last=$(between "$line" 最後成交)
[ "$(dde TRADE 100)" -gt 0 ] || fail "the record of 2330 has no trade: $(tr '\n' ' ' <"$work/dde.2330")"
[ "$tick_last" = "$(dde TRADE 100)" ] ||
  fail "the tick screen's last trade of 2330 is $tick_last, the record's $(dde TRADE 100) hundredths"
[ "$(between "$line" 總量)" = "$(dde VOLUME 1)" ] ||
  fail "the tick screen's 總量 of 2330 is $(between "$line" 總量), the record's $(dde VOLUME 1)"

start "TEXT:2330,ENTER,F8"
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "F8 on 2330's tick screen did not open its day chart"
# The market stands still: the chart has what it reads at its start.
sleep 3
stop "2330's day chart"
line=$(last_line "[Tek] 日線 2330 K線數[")
[ "$(between "$line" 今日K線)" = 1 ] || fail "2330's day chart has no bar of today: $line"
[ "$(cents "$(between "$line" 最後收盤)")" = "$(dde TRADE 100)" ] ||
  fail "2330's day chart closes its last bar at $(between "$line" 最後收盤), the record trades at $(dde TRADE 100) hundredths"
[ "$(between "$line" 最後量)" = "$(dde VOLUME 1)" ] ||
  fail "2330's day chart's last bar holds $(between "$line" 最後量) lots, the record $(dde VOLUME 1)"
echo "screens agree: the weighted index at $block_price hundredths and 金額 $block_amount 億 on the index block, 542 and its day chart; 2330 at $(dde TRADE 100) hundredths, volume $(dde VOLUME 1) on its tick screen, record and day chart"
