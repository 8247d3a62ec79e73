#!/usr/bin/env bash
# The index futures' day chart, headless against the test quote server, over
# a data root mkhistory wrote (the near-month series' day file 7000A and its
# institutional and large-trader files): A_F2 on the quote main screen, the
# cursor to 台指近 and F8 open the chart of 7000A; TAB and
# HIDE_KEY_Future_JP_S_LINE put 法人OI (the institutional investors' open
# interest) into the second box, HIDE_KEY_TOPBUYSELLOI 大額OI (the largest
# traders' long and short positions) into the third and HIDE_KEY_TOPBUYSELLBS
# 大額BS into the fourth. The frame shows the history's candles at the live
# price's scale and rising and falling bars in each of those boxes (without
# the files they stay empty). A second run marks a bar with Ctrl+F3, moves
# the cursor 20 bars left and shows the range statistics with ENTER: the
# window counts 21 bars. Both frames are kept as PNG (copied to
# $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

days=150
history_root --universe small --days "$days" --minute-days 1
[ -s "$data/HIS/FOQ/DAY/future/94/0000/FF.FOQ" ] || fail "mkhistory wrote no institutional file of TX"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
pixels() {
  convert "$work/$3.png" -crop "$2" +repage -format %c histogram:info:- |
    awk -v c="$1" 'index($0, c) {n += $1} END {print n + 0}'
}
kept() { cp "$work/frames/screen0.png" "$work/$1.png" && convert "$work/$1.png" info: >/dev/null 2>&1; }
price_box=540x260+90+40
boxes="540x90+90+318 540x90+90+410 540x90+90+502"

# The first start restarts on the server's name table; the next one lists
# the futures block's rows at once: the spot 台指現, 台指03, 04, 05, then 台指近.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop "the first start"

start A_F2,DOWN,DOWN,DOWN,DOWN,F8,TAB,HIDE_KEY_Future_JP_S_LINE,TAB,HIDE_KEY_TOPBUYSELLOI,TAB,HIDE_KEY_TOPBUYSELLBS
wait_for 150 traced "[Tek] 日線 IN 7000A" || fail "F8 on 台指近 did not open the chart of 7000A"
# A still chart writes no new frame: the run's frames are its own (start removes the last one).
report=""
charts() {
  kept futures_charts || return 1
  report="candles $(pixels "#FF0000" "$price_box" futures_charts) up, $(pixels "#00A0A0" "$price_box" futures_charts) down"
  [ "$(pixels "#FF0000" "$price_box" futures_charts)" -ge 200 ] || return 1
  [ "$(pixels "#00A0A0" "$price_box" futures_charts)" -ge 200 ] || return 1
  local box
  for box in $boxes; do
    rising=$(pixels "#A07000" "$box" futures_charts)
    falling=$(pixels "#A0A0A0" "$box" futures_charts)
    report="$report; $box: $rising rising, $falling falling"
    [ "$rising" -ge 100 ] && [ "$falling" -ge 100 ] || return 1
  done
}
wait_for 40 charts || fail "the futures chart: $report"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/futures_charts.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the futures charts"
log
line=$(grep -F "[Tek] 日線 7000A K線數[" "$work/log" | tail -n 1)
[ -n "$line" ] || fail "the chart of 7000A did not say its bars"
bars=$(sed 's/.*K線數\[\([0-9]*\)\].*/\1/' <<<"$line")
[ "$bars" = $((days + 1)) ] || fail "the chart of 7000A held $bars bars, the history $days days and today"

lefts=$(printf 'LEFT,%.0s' $(seq 20))
start "A_F2,DOWN,DOWN,DOWN,DOWN,F8,C_F3,${lefts}ENTER"
wait_for 150 traced "[Tek] 日線 IN 7000A" || fail "the second run did not open the chart of 7000A"
wait_for 60 traced "strShowString[21]" || fail "the range statistics did not count 21 bars"
# The window waits for ESC: the last frame shows it, white texts on black
# over the chart area.
shown() { kept range_statistics && [ "$(pixels "#FFFFFF" 270x400+88+42 range_statistics)" -ge 2000 ]; }
wait_for 30 shown || fail "no frame shows the range statistics window"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/range_statistics.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the range statistics"
echo "futures charts: 7000A with $bars bars, $report; the range statistics of 21 bars"
