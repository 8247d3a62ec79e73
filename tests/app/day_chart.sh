#!/usr/bin/env bash
# The day chart (F8), headless against the test quote server, over a data
# root whose day histories mkhistory wrote: on the quote main screen the
# cursor goes to 2330 and F8 opens its day chart; TAB, TAB and M put MACD
# into the third box. Once 2330 trades, a frame shows candles, up (red) and
# down (dark cyan) ones, in the price box, volume bars in the second box and
# the MACD histogram in the third, rising and falling; when the program
# ends, the screen says it held the history's days of 2330 and today's bar
# from the server's trades, the last one. The chart's frame is kept as
# PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
ddeclient=$4
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

days=150
history_root --days "$days" --minute-days 1
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
kept() { keep_frame day_chart; }
# The pixels of one colour in the price box (left of the price scale, above
# the first indicator box), or in the box of the given crop geometry.
pixels() {
  convert "$work/day_chart.png" -crop "${2:-540x260+90+40}" +repage -format %c histogram:info:- |
    awk -v c="$1" 'index($0, c) {n += $1} END {print n + 0}'
}
volume_box=540x90+90+318
macd_box=540x90+90+410

# The run's day on the ROC calendar (115-1219).
roc_today="$((${run_ymd:0:4} - 1911))-${run_ymd:4:4}"
is_today() { [ "$1" = "$roc_today" ]; }
# The first start restarts its cycle on the server's name table; the keys
# reach the quote main screen of the second cycle: 台泥, 鴻海, 台積電, 長榮.
start DOWN,DOWN,F8,TAB,TAB,M
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "F8 on 2330 did not open its day chart"
# 2330 trades (its volume changes once): today's bar has a price.
"$ddeclient" --socket "$work/dde.sock" --count 2 2330 VOLUME >"$work/dde.out" 2>&1 || fail "2330 did not trade"
now=$(date +%s)
# A frame drawn after the trade, its candles complete.
candles() {
  fresh "$now" && kept || return 1
  up=$(pixels "#FF0000")
  down=$(pixels "#00A0A0")
  [ "$up" -ge 200 ] && [ "$down" -ge 200 ]
}
# Rising bars in colour 6, falling ones in colour 7, in both boxes (a frame
# taken while a slower build still draws the lower boxes is not the chart).
bars() {
  local box
  for box in volume_box macd_box; do
    at=$box
    rising=$(pixels "#A07000" "${!box}")
    falling=$(pixels "#A0A0A0" "${!box}")
    [ "$rising" -ge 200 ] && [ "$falling" -ge 200 ] || return 1
  done
}
charted() { candles && bars; }
up=0
down=0
at=volume_box
rising=0
falling=0
wait_for 30 charted || {
  [ "$up" -ge 200 ] && [ "$down" -ge 200 ] || fail "the price box has $up red and $down dark cyan pixels: no up or no down candles"
  fail "the $at has $rising rising and $falling falling bar pixels"
}
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/day_chart.png" "$TQ_SNAPSHOT_DIR/" || true

stop
log
line=$(grep -F "[Tek] 日線 2330 K線數[" "$work/log" | tail -n 1)
[ -n "$line" ] || fail "the day chart did not say its bars"
bars=$(sed 's/.*K線數\[\([0-9]*\)\].*/\1/' <<<"$line")
last=$(sed 's/.*最後日期\[\([^]]*\)\].*/\1/' <<<"$line")
[ "$bars" = $((days + 1)) ] || fail "the day chart held $bars bars of 2330, the history $days days and today"
is_today "$last" || fail "the day chart's last bar is of $last, not of today ($roc_today)"

# A typed code moves the chart to what it names: 7000A, a futures contract
# (no row of the stock name table), from 2330's chart, then 2317 from that one.
start DOWN,DOWN,F8,7,0,0,0,A,ENTER,2,3,1,7,ENTER
wait_for 150 traced "[Tek] 日線 IN 7000A" || fail "7000A typed on 2330's day chart did not open the chart of 7000A"
wait_for 60 traced "[Tek] 日線 IN 2317" || fail "2317 typed on 7000A's day chart did not open the chart of 2317"
stop "the typed codes"

# The weighted index (A_F5 and ENTER on the quote main screen open its tick
# chart, F8 its day chart): once the index makes a new high, today's bar
# from the index kernel follows its history.
start A_F5,ENTER,F8
wait_for 150 traced "[Tek] 日線 IN 1000" || fail "F8 on the weighted index's tick chart did not open its day chart"
"$ddeclient" --socket "$work/dde.sock" --count 2 1000 HIGH >"$work/dde.out" 2>&1 || fail "the weighted index made no new high"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the weighted index's day chart after its new high"
stop "the weighted index's day chart"
log
line=$(grep -F "[Tek] 日線 1000 K線數[" "$work/log" | tail -n 1)
index_bars=$(sed 's/.*K線數\[\([0-9]*\)\].*/\1/' <<<"$line")
index_last=$(sed 's/.*最後日期\[\([^]]*\)\].*/\1/' <<<"$line")
[ "$index_bars" = $((days + 1)) ] && is_today "$index_last" ||
  fail "the weighted index's day chart held $index_bars bars, the last of $index_last: not its $days days and today"
echo "day chart: $bars bars of 2330, the last of $last, $up up and $down down candle pixels, volume and MACD bars; $index_bars of the weighted index"
