#!/usr/bin/env bash
# The spread tick chart (code 477), headless against the test quote server:
# Ctrl+F9 on the quote main screen opens the spread list 476, ENTER on its
# first row opens that spread's tick chart with its title, price line and
# volume bars, five-level book, current values and order statistics from
# the server's spread records and ticks. ESC leads back to the quote main
# screen. The frame is kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert
# From 10:00 the login's snapshot has the legs' and the spreads' trades.
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"
kept() { keep_frame spread_tick; }
lit() { convert "$work/spread_tick.png" -gravity "$1" -crop "$2" +repage -threshold "${3:-10}%" -format "%[fx:mean]" info: 2>/dev/null; }
# The right column's book and statistics hold digits, the chart its line
# and bars; looked at until the back-filled ticks have been drawn.
drawn() {
  kept || return 1
  local book stats chart
  book=$(lit NorthEast 170x90+4+24) && stats=$(lit NorthEast 170x200+4+130) && chart=$(lit NorthWest 500x300+40+60) ||
    return 1
  echo "book $book, statistics $stats, chart $chart" >"$work/lit"
  awk -v b="$book" -v s="$stats" -v c="$chart" 'BEGIN { exit !(b > 0.01 && s > 0.01 && c > 0.001) }'
}

start C_F9,ENTER
wait_for 150 traced "[iSpreadTickChart] IN" || fail "ENTER on the spread list did not open the spread tick chart"
wait_for 120 drawn || fail "the spread tick chart stays blank ($(cat "$work/lit" 2>/dev/null))"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/spread_tick.png" "$TQ_SNAPSHOT_DIR/" || true
stop

start C_F9,ENTER,ESC
wait_for 150 traced "[iSpreadTickChart] OUT" || fail "ESC did not leave the spread tick chart"
wait_for 60 traced "[價差走勢] " || fail "the spread tick chart traced no close line"
at_least() { log; [ "$(grep -cF -- "$1" "$work/log" || true)" -ge "$2" ]; }
wait_for 60 at_least "[iQuoteMain] IN" 2 || fail "ESC did not lead back to the quote main screen"
stop
# SPACE on the spread tick chart opens the spread's tick list 478: its
# rows are the spread's trades.
start C_F9,ENTER,SPACE
wait_for 150 traced "[iSpreadTickList] IN" || fail "SPACE on the spread tick chart did not open the spread tick list"
rows() {
  keep_frame spread_tick_list || return 1
  local v
  v=$(convert "$work/spread_tick_list.png" -crop 360x300+10+60 +repage -threshold 10% -format "%[fx:mean]" info: 2>/dev/null) ||
    return 1
  echo "rows $v" >"$work/lit"
  awk -v c="$v" 'BEGIN { exit !(c > 0.002) }'
}
wait_for 90 rows || fail "the spread tick list stays blank ($(cat "$work/lit" 2>/dev/null))"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/spread_tick_list.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the spread tick list"
echo "spread tick: ok"
