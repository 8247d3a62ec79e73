#!/usr/bin/env bash
# The screens agree at one moment, on the full simulated market: the test
# server plays a fixed number of packets as fast as the program reads them
# and then stands still, so every later start logs in to the same day (the
# screens are read from the second start on: see below).
# - The weighted index (1000): the index block of the quote main screen
#   (A_F5, its cell dump), its tick screen 542 (ENTER; what it says when it
#   closes) and its day chart (F8; the last bar's close) show one price, and
#   the block's 金額 and 542's 金額 one total in one unit (億).
# - 2330, in a self-select list of the quote main screen (A_2, its cell
#   dump): its tick screen 145 (typed on the quote main screen) shows the
#   block's last trade and volume, as does the program's record (read over
#   DDE), and its day chart's last bar closes at it with that volume; the
#   tick screen's cursor stands on its newest tick.
# - The near-month index future, the futures block's first contract (A_F2,
#   its cell dump; the spot row 台指現 above it): the program's record has
#   the block's last trade, volume and reference; its tick screen (DOWN,
#   ENTER) shows the record's last trade.
# - The dollar-yen rate: its box on 153 (A_F7), the world strip's item under
#   153 and the yen spot's row on 471 (C_F8) show one last price, change,
#   reference and decimals.
set -euo pipefail
bin=$1
server=$2
ddeclient=$3
mkhistory=$4
mklistfile=$5
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
packets=300000
# The full market's shared history first, so that the server's past days are
# its days. The market clock starts in the session, not at the hour of the
# run: after the close the server plays no trades and there would be nothing
# to agree on. Its clock stands still at noon: the count is played by about
# 10:15, and a clock that went on would reach the close, the futures' trial
# matching and the next day's session between two runs of a slow machine
# (7000F's record then traded at its reference while its tick screen showed
# the day's last trade).
history_root --universe full --days 150 --minute-days 2
start_server "$server" --scenario tcp-realtime --universe full --start 10:00 --speed max --count "$packets" --pause-at 12:00 ||
  fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
export TWQUOTE_CELL_DUMP=$work/cells
frozen() { grep -qF -- "-> all $packets market packets sent" "$work/server.log"; }
# last_line TEXT: the newest trace line holding TEXT.
last_line() { log; grep -F -- "$1" "$work/log" | tail -n 1; }
# between LINE NAME: the value of NAME[...] in LINE.
between() { sed -n "s/.*$2\[\([^]]*\)\].*/\1/p" <<<"$1"; }
# cents TEXT: a shown number with two decimals in hundredths (+ and - kept).
cents() { awk -v s="$1" 'BEGIN { gsub(/[+%]/, "", s); printf "%d", s * 100 + (s < 0 ? -0.5 : 0.5) }'; }

# dumped NAME: the rows of the first block's cell dump whose first cell is
# NAME (UTF-8, tab-separated), with the column titles before them.
# (Read from a file of their own: no pipe ends early under pipefail.)
utf8() { iconv -f CP950 -t UTF-8 "$work/cells.0" >"$work/cells.txt" 2>/dev/null || : >"$work/cells.txt"; }
titles() { utf8; awk 'NR == 1 { print; exit }' "$work/cells.txt"; }
dumped() { utf8; awk -F'\t' -v n="$1" 'NR > 1 && (n == "" || $1 == n) { print; exit }' "$work/cells.txt"; }
# The name of the futures block's first contract: the row after its spot row (台指現).
first_contract() { utf8; awk -F'\t' 'NR > 1 && $1 !~ /現$/ { print $1; exit }' "$work/cells.txt"; }
# settled NAME TITLE: the block has the column TITLE, the program has decoded
# what it received (the login's snapshot decodes slowly on a busy machine or
# under a sanitizer, and can pause longer than a fixed wait) and the row of
# NAME reads alike in two dumps a few (scaled) seconds apart.
settled() {
  local a b
  titles | tr '\t' '\n' | grep -qx -- "$2" || return 1
  kernels_drained || return 1
  a=$(dumped "$1")
  [ -n "$a" ] || return 1
  settle 3
  b=$(dumped "$1")
  [ "$a" = "$b" ]
}
# cell ROW TITLE: the cell of ROW under the column TITLE (empty without one).
cell() {
  local i
  i=$(titles | awk -F'\t' -v t="$2" '{ for (k = 1; k <= NF; k++) if ($k == t) { print k; exit } }')
  [ -n "$i" ] && cut -f"$i" <<<"$1" || :
}
# dump_start KEYS: start KEYS with no dump of an earlier run left.
dump_start() {
  rm -f "$work"/cells.*
  start "$1"
}

# The first start reads the stream until the server has played its packets.
# The count stops the stream inside a round of the market, whose rest the
# next login gets before its snapshot: every screen is read after that login,
# so that all show the one state the server stands at.
start "A_F5"
wait_for 240 frozen || fail "the server did not play its $packets packets"
stop "the streamed run"

# The index block's row of the weighted index.
dump_start "A_F5"
# The row settles on the login's snapshot: until its amounts arrive (late on
# a busy machine) it stands still on the reference with no 金額.
index_settled() {
  settled 加權指數 金額 && awk -v a="$(cell "$(dumped 加權指數)" 金額)" 'BEGIN { exit !(a > 0) }'
}
wait_for 120 index_settled || fail "the index block's weighted index row did not settle: $(dumped 加權指數)"
block_row=$(dumped 加權指數)
block_price=$(cents "$(cell "$block_row" 成交)")
block_amount=$(cell "$block_row" 金額)
stop "the index block"
[ "$block_price" -gt 0 ] || fail "the index block shows no price of the weighted index: $block_row"
awk -v a="$block_amount" 'BEGIN { exit !(a > 0) }' || fail "the index block shows no 金額 of the weighted index: $block_row"

# 542 of the weighted index: its last price and its 金額 when it closes.
start "A_F5,ENTER"
wait_for 120 traced "[iIndexTickScreen] 1000 走勢資料到達[" || fail "542 got no tick of the weighted index"
# The rest of the back-fill is decoded before 542 is read at its end.
wait_for 60 kernels_drained || fail "the program did not decode the back-fill of the weighted index"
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
# The market stands still, but the login's snapshot may still be decoding
# (slow under a sanitizer): the chart's last bar follows the record until then.
settle 3
wait_for 60 kernels_drained || fail "the program did not decode the snapshot under the day chart of 1000"
stop "the weighted index's day chart"
line=$(last_line "[Tek] 日線 1000 K線數[")
[ "$(between "$line" 今日K線)" = 1 ] || fail "the weighted index's day chart has no bar of today: $line"
[ "$(cents "$(between "$line" 最後收盤)")" = "$block_price" ] ||
  fail "the weighted index's day chart closes its last bar at $(between "$line" 最後收盤), the index block shows $block_price"

# 2330 in self-select list 1, on the quote main screen.
"$mklistfile" "$data" "USERST1.DAT=0:2330" || fail "the list file was not written"
dump_start "A_2"
wait_for 120 settled 台積電 總量 || fail "self-select list 1 does not show 2330: $(titles)"
stock_row=$(dumped 台積電)
stock_price=$(cents "$(cell "$stock_row" 成交)")
stock_volume=$(cell "$stock_row" 總量)
stop "the self-select list"

# 2330: the tick screen and the program's record, then the day chart.
# The tick screen asks the server for the stock's newest tick and, a step of
# its request machine later (about 3 s), for the ticks its files lack (the
# streamed run, stopped with packets not yet decoded, leaves some): it is
# read once the server has answered every tick request of 2330 since the
# start, the step's wait past, and the answers are decoded. (The server logs
# each request, the stock's number in hex, and its answer on the next line.)
code_hex=$(printf '%02X %02X' $((2330 % 256)) $((2330 / 256)))
server_mark=$(wc -l <"$work/server.log")
# tick_requests: 2330's tick requests since the start and how many of them
# the server answered.
tick_requests() {
  awk -v m="$server_mark" -v c="TCP <- request 54 $code_hex " '
    NR <= m { next }
    asked && /^-> tick answer of / { ++answered }
    { asked = index($0, c) == 1; if (asked) ++n }
    END { print n + 0, answered + 0 }' "$work/server.log"
}
back_filled() { local n a; read -r n a <<<"$(tick_requests)"; [ "$n" -gt 0 ] && [ "$n" = "$a" ]; }
start "TEXT:2330,ENTER"
wait_for 150 traced "[RT_Tick] IN" || fail "2330 typed on the quote main screen did not open its tick screen"
wait_for 60 back_filled || fail "2330's tick screen asked the server for no tick, or was not answered ($(tick_requests))"
settle 5
wait_for 60 back_filled || fail "the server did not answer 2330's tick requests ($(tick_requests))"
wait_for 60 kernels_drained || fail "the program did not decode the back-fill of 2330"
"$ddeclient" --socket "$work/dde.sock" --count 2 2330 TRADE VOLUME >"$work/dde.2330" 2>&1 || fail "no values of 2330"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of 2330's tick screen"
sleep 2
stop "2330's tick screen"
dde() { awk -v i="$1" -v s="$2" '$2 == i { v = $3 } END { printf "%d", v * s + (v < 0 ? -0.5 : 0.5) }' "$work/dde.2330"; }
line=$(last_line "[RT_Tick] 2330 走勢筆數[")
[ -n "$line" ] || fail "the tick screen did not say what it showed of 2330"
tick_last=$(between "$line" 最後成交)
# The tick chart's cursor opens on the first tick and stays there while
# the ticks come: only the user moves it.
[ "$(between "$line" 游標)" = 1 ] ||
  fail "2330's tick screen left its cursor on tick $(between "$line" 游標) of $(between "$line" 走勢筆數), where it opened on the first"
[ "$(dde TRADE 100)" -gt 0 ] || fail "the record of 2330 has no trade: $(tr '\n' ' ' <"$work/dde.2330")"
[ "$tick_last" = "$stock_price" ] && [ "$(dde TRADE 100)" = "$stock_price" ] ||
  fail "2330 trades at $stock_price hundredths on the quote main screen, $tick_last on its tick screen, $(dde TRADE 100) in its record"
[ "$(between "$line" 總量)" = "$stock_volume" ] && [ "$(dde VOLUME 1)" = "$stock_volume" ] ||
  fail "2330's 總量 is $stock_volume on the quote main screen, $(between "$line" 總量) on its tick screen, $(dde VOLUME 1) in its record"

start "TEXT:2330,ENTER,F8"
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "F8 on 2330's tick screen did not open its day chart"
# The market stands still, but the login's snapshot may still be decoding
# (slow under a sanitizer): the chart's last bar follows the record until then.
settle 3
wait_for 60 kernels_drained || fail "the program did not decode the snapshot under the day chart of 2330"
stop "2330's day chart"
line=$(last_line "[Tek] 日線 2330 K線數[")
[ "$(between "$line" 今日K線)" = 1 ] || fail "2330's day chart has no bar of today: $line"
[ "$(cents "$(between "$line" 最後收盤)")" = "$(dde TRADE 100)" ] ||
  fail "2330's day chart closes its last bar at $(between "$line" 最後收盤), the record trades at $(dde TRADE 100) hundredths"
[ "$(between "$line" 最後量)" = "$(dde VOLUME 1)" ] ||
  fail "2330's day chart's last bar holds $(between "$line" 最後量) lots, the record $(dde VOLUME 1)"
# The near-month index future: the futures block's first contract (below
# the spot row), its tick screen and its record.
dump_start "A_F2"
contract_settled() { local n; n=$(first_contract); [ -n "$n" ] && settled "$n" 未平倉; }
wait_for 120 contract_settled || fail "the futures block shows no contract: $(titles)"
future_row=$(dumped "$(first_contract)")
future=$(cell "$future_row" 代碼 | tr -d ' .')
future_price=$(cents "$(cell "$future_row" 成交 | tr -d '#')")
future_volume=$(cell "$future_row" 總量)
future_reference=$(cents "$(cell "$future_row" 參考)")
[ -n "$future" ] && [ "$future_price" -gt 0 ] || fail "the futures block's first row has no code or no trade: $future_row"
# The block is checked against the record of its own run, the tick screen
# against the record of its own.
"$ddeclient" --socket "$work/dde.sock" --count 3 "$future" TRADE VOLUME REF >"$work/dde.block" 2>&1 || fail "no values of $future"
stop "the futures block"
fdde() { awk -v i="$1" -v s="$2" '$2 == i { v = $3 } END { printf "%d", v * s + (v < 0 ? -0.5 : 0.5) }' "$3"; }
[ "$(fdde TRADE 100 "$work/dde.block")" = "$future_price" ] &&
  [ "$(fdde VOLUME 1 "$work/dde.block")" = "$future_volume" ] && [ "$(fdde REF 100 "$work/dde.block")" = "$future_reference" ] ||
  fail "$future trades at $future_price hundredths, volume $future_volume, reference $future_reference on the futures block ($future_row); its record: $(tr '\n' ' ' <"$work/dde.block")"
start "A_F2,DOWN,ENTER"
wait_for 150 traced "[RT_TTick] $future 走勢資料到達[" || fail "ENTER on $future did not open its tick screen with ticks"
wait_for 60 kernels_drained || fail "the program did not decode the back-fill of $future"
# A fresh start's tick screen can show the back-filled ticks before the
# contract's row reached the futures kernel: the record is read once it
# holds a trade.
future_record() {
  "$ddeclient" --socket "$work/dde.sock" --count 3 "$future" TRADE VOLUME REF >"$work/dde.future" 2>&1 &&
    [ "$(fdde TRADE 100 "$work/dde.future")" != 0 ]
}
wait_for 60 future_record || fail "the record of $future holds no trade: $(tr '\n' ' ' <"$work/dde.future")"
# The tick screen takes the ticks after its back-fill as they are decoded: on
# a slow machine it is read a (scaled) moment after the record, drained again.
settle 3
wait_for 60 kernels_drained || fail "the program did not decode the ticks of $future"
"$ddeclient" --socket "$work/dde.sock" --count 3 "$future" TRADE VOLUME REF >"$work/dde.future" 2>&1 || fail "no values of $future"
stop "the futures tick screen"
line=$(last_line "[RT_TTick] $future 走勢筆數[")
[ -n "$line" ] || fail "the futures tick screen did not say what it showed of $future"
# The tick screen's prices are in the contract's whole points.
[ "$(($(between "$line" 最後成交) * 100))" = "$(fdde TRADE 100 "$work/dde.future")" ] ||
  fail "$future trades at $(between "$line" 最後成交) points on its tick screen, $(fdde TRADE 100 "$work/dde.future") hundredths in its record"
[ "$(fdde REF 100 "$work/dde.future")" = "$future_reference" ] ||
  fail "$future's reference is $future_reference on the futures block, $(fdde REF 100 "$work/dde.future") in its record"

# The dollar-yen rate: its box on the international indices screen 153
# (A_F7) and the yen spot's row on the international-finance board 471
# (C_F8) show one price, change, reference and decimals.
start "A_F7"
wait_for 120 traced "[國外重要指數] IN" || fail "A_F7 did not open the international indices screen"
settle 3
wait_for 60 kernels_drained || fail "the program did not decode the snapshot under 153"
# The world strip under 153 shows its ten items in turn, about 3 s each:
# held a round longer, it has drawn 美元日圓 since the snapshot was decoded.
settle 40
stop "153"
yen_box=$(last_line "[國外重要指數] 框 美元日圓 ")
[ -n "$yen_box" ] || fail "153 has no box of 美元日圓"
yen_strip=$(last_line "[世界指數] 顯示 " | tr ';' '\n' | grep -F " 美元日圓 " | tail -n 1 || true)
[ -n "$yen_strip" ] || fail "the world strip under 153 did not show 美元日圓"
for v in 成交 參考 小數; do
  [ "$(between "$yen_box" $v)" = "$(between "$yen_strip" $v)" ] ||
    fail "USDJPY's $v is $(between "$yen_box" $v) on 153's box ($yen_box), $(between "$yen_strip" $v) on its world strip ($yen_strip)"
done
start "C_F8"
wait_for 120 traced "[國際指數報價] 商品[" || fail "C_F8 did not open the international-finance board"
settle 3
wait_for 60 kernels_drained || fail "the program did not decode the snapshot under 471"
stop "471"
log
yen_row=$(grep -F "[國際指數報價] 列 " "$work/log" | grep -F " USJPY " | tail -n 1)
[ -n "$yen_row" ] || fail "471 has no row of USJPY"
for v in 成交 參考 小數; do
  [ "$(between "$yen_box" $v)" = "$(between "$yen_row" $v)" ] ||
    fail "USDJPY's $v is $(between "$yen_box" $v) on 153 ($yen_box), $(between "$yen_row" $v) on 471 ($yen_row)"
done
[ "$(between "$yen_row" 漲跌)" = "$(($(between "$yen_box" 成交) - $(between "$yen_box" 參考)))" ] ||
  fail "USDJPY's change on 471 is $(between "$yen_row" 漲跌), 153 shows $(between "$yen_box" 顯示)"

echo "screens agree: the weighted index at $block_price hundredths and 金額 $block_amount 億 on the index block, 542 and its day chart; 2330 at $stock_price hundredths, volume $stock_volume on the quote main screen, its tick screen, record and day chart; $future at $future_price hundredths, volume $future_volume on the futures block, its tick screen and record; USDJPY at $(between "$yen_box" 顯示) on 153, its world strip and 471"
