#!/usr/bin/env bash
# The day charts of a world index and of an exchange rate, headless against
# the test quote server, over a data root whose float day files mkhistory
# wrote: the typed symbol .DJI opens the world index tick chart 492 and F8
# its day chart, .TWD the same for the US dollar's rate. Each chart draws
# candles of its history, up (red) and down (dark cyan), in the price box;
# the Dow's volume bars stand in the second box. When the program ends, the
# chart says it held the history's days and that its last close is about the
# symbol's price of the day. Then the Dow's minute chart (F9 on its tick
# chart) shows the five-minute bars of its float minute file. The frames are
# kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

days=150
history_root --days "$days" --minute-days 1
grep -qE " [1-9][0-9]* world indexes and exchange rates" "$work/mkhistory.log" || fail "mkhistory wrote no float day files: $(cat "$work/mkhistory.log")"
# The market clock at thirty seconds a second, so that the world indexes' live
# ticks of the run span many five-minute slots.
start_server "$server" --scenario tcp-realtime --start 10:00 --speed 30 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
# The pixels of one colour in the price box, or in the box of the given crop geometry.
pixels() {
  convert "$work/$1.png" -crop "${3:-540x260+90+40}" +repage -format %c histogram:info:- |
    awk -v c="$2" 'index($0, c) {n += $1} END {print n + 0}'
}
volume_box=540x90+90+318

# chart SYMBOL: .SYMBOL, ENTER and F8; the chart's frame with up and down
# candles kept as world_SYMBOL.png; then its bar count and last close. (The
# first start restarts its cycle on the server's name table; the keys reach
# the quote main screen of the second cycle.)
chart() {
  start "TEXT:.$1,ENTER,F8"
  wait_for 150 traced "[Tek] 日線 IN $1" || fail "F8 on the tick chart of $1 did not open its day chart"
  now=$(date +%s)
  candles() {
    fresh "$now" && keep_frame "world_$1" || return 1
    up=$(pixels "world_$1" "#FF0000")
    down=$(pixels "world_$1" "#00A0A0")
    [ "$up" -ge 200 ] && [ "$down" -ge 200 ]
  }
  up=0
  down=0
  wait_for 60 candles "$1" || fail "the day chart of $1 has $up red and $down dark cyan pixels: no up or no down candles"
  [ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/world_$1.png" "$TQ_SNAPSHOT_DIR/" || true
  stop "the day chart of $1"
  log
  line=$(grep -F "[Tek] 日線 $1 K線數[" "$work/log" | tail -n 1)
  [ -n "$line" ] || fail "the day chart of $1 did not say its bars"
  bars=$(sed 's/.*K線數\[\([0-9]*\)\].*/\1/' <<<"$line")
  close=$(sed 's/.*最後收盤\[\([^]]*\)\].*/\1/' <<<"$line")
  # The history's days, and today's bar once the symbol ticked.
  [ "$bars" -ge "$days" ] && [ "$bars" -le $((days + 1)) ] || fail "the day chart of $1 held $bars bars, not its $days days"
}

chart DJI
dji_bars=$bars
dji_close=$close
# The Dow's chart plots its volume (Mapping.TBL marks it "V"): rising and
# falling bars in the second box.
rising=$(pixels world_DJI "#A07000" "$volume_box")
falling=$(pixels world_DJI "#A0A0A0" "$volume_box")
[ "$rising" -ge 200 ] && [ "$falling" -ge 200 ] || fail "the volume box of DJI has $rising rising and $falling falling bar pixels"
# The last close near the Dow's reference of 42000.00.
awk -v c="$dji_close" 'BEGIN { exit !(c > 30000 && c < 55000) }' || fail "the last close of DJI is $dji_close"

chart TWD
awk -v c="$close" 'BEGIN { exit !(c > 25 && c < 40) }' || fail "the last close of TWD is $close, not a rate near 32"

# The Dow's minute chart (.DJI, ENTER, F9): the five-minute bars of its
# float minute file (the one minute day mkhistory wrote: 54 bars, up and
# down candles, volume bars) before today's bars, which alone are at most
# the session's 54.
start "TEXT:.DJI,ENTER,F9"
wait_for 150 traced "[Tek] 分線 IN DJI" || fail "F9 on the tick chart of DJI did not open its minute chart"
now=$(date +%s)
minute_candles() {
  fresh "$now" && keep_frame world_minute_DJI || return 1
  up=$(pixels world_minute_DJI "#FF0000")
  down=$(pixels world_minute_DJI "#00A0A0")
  rising=$(pixels world_minute_DJI "#A07000" "$volume_box")
  [ "$up" -ge 200 ] && [ "$down" -ge 200 ] && [ "$rising" -ge 200 ]
}
up=0
down=0
rising=0
wait_for 60 minute_candles ||
  fail "the minute chart of DJI has $up red, $down dark cyan and $rising volume pixels: no history bars"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/world_minute_DJI.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the minute chart of DJI"
log
line=$(grep -F "[Tek] 分線 DJI K線數[" "$work/log" | tail -n 1)
[ -n "$line" ] || fail "the minute chart of DJI did not say its bars"
minute_bars=$(sed 's/.*K線數\[\([0-9]*\)\].*/\1/' <<<"$line")
[ "$minute_bars" -gt 54 ] || fail "the minute chart of DJI held $minute_bars bars: none of its history"
# Today's ticks fill the slots of their own times: the live part has bars
# that traded in several slots, not one bar holding all of today's ticks
# (the clock runs some twenty minutes while the chart is open).
live=$(sed 's/.*今日K線\[\([0-9]*\)\].*/\1/' <<<"$line")
traded=$(sed 's/.*有量\[\([0-9]*\)\].*/\1/' <<<"$line")
[ "$traded" -ge 2 ] || fail "the minute chart of DJI has $live live bars of which $traded traded: today's ticks are not in their slots"
echo "day chart world: DJI $dji_bars bars (last close $dji_close), TWD $bars bars (last close $close), candles and the Dow's volume; DJI's minute chart $minute_bars bars ($live today's, $traded traded)"
