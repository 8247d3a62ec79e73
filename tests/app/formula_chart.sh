#!/usr/bin/env bash
# The user formula chart, headless against the test quote server, over a
# data root whose day histories mkhistory wrote and whose FORMULA.TXT line 1
# is "D 1 C > O" (day kind, then the formula): on 2330's day chart TAB, TAB
# and A put the formula chart into the third box, formula 1 drawn as a line
# of 0 and 1 in yellow with its 6-day average in green, no bars, and TEK.INI
# keeps chart 65 for the box. A second run opens it again and F10, DOWN,
# DOWN, RIGHT, ENTER choose bars: the up
# days' bars rise in colour 6 and, when the program ends, TEK.INI keeps
# "參數 自定=1 6 1 14 10". Both frames are kept as PNG (copied to
# $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

history_root --days 120
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
mkdir -p "$data/SYSTEM"
printf 'D 1 C > O\r\n' >"$data/SYSTEM/FORMULA.TXT"

. "$(dirname "$0")/headless_program.sh"
third_box=540x90+90+410
pixels() {  # pixels COLOUR FRAME: the pixels of one colour in the third box
  convert "$work/$2.png" -crop "$third_box" +repage -format %c histogram:info:- |
    awk -v c="$1" 'index($0, c) {n += $1} END {print n + 0}'
}

start DOWN,DOWN,F8,TAB,TAB,A
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "F8 on 2330 did not open its day chart"
taken() { [ "$(grep -ac '\[keys\] ' "$work/trace" || true)" -ge "$1" ]; }
wait_for 120 taken 6 || fail "the program took $(grep -ac '\[keys\] ' "$work/trace" || true) of 6 keys"
now=$(date +%s)
yellow=0
green=0
bars=0
lined() {
  fresh "$now" && keep_frame formula_chart_line || return 1
  yellow=$(pixels "#FFFF00" formula_chart_line)
  green=$(pixels "#00FF00" formula_chart_line)
  bars=$(pixels "#A07000" formula_chart_line)
  [ "$yellow" -ge 150 ] && [ "$green" -ge 150 ] && [ "$bars" -eq 0 ]
}
wait_for 60 lined || fail "the third box has $yellow yellow, $green green and $bars bar pixels: not formula 1 as a line with its average"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/formula_chart_line.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the formula chart as a line"
iconv -f CP950 -t UTF-8 "$data/SYSTEM/TEK.INI" | grep -qF "視窗_3=65" || fail "TEK.INI does not keep chart 65 in the third box"

# The cursor of the quote main screen is kept: F8 opens 2330 again, its
# third box the current one and the formula chart's.
start F8,F10,DOWN,DOWN,RIGHT,ENTER
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "the second F8 on 2330 did not open its day chart"
wait_for 120 taken 6 || fail "the program took $(grep -ac '\[keys\] ' "$work/trace" || true) of 6 keys"
now=$(date +%s)
barred() {
  fresh "$now" && keep_frame formula_chart_bars || return 1
  bars=$(pixels "#A07000" formula_chart_bars)
  green=$(pixels "#00FF00" formula_chart_bars)
  [ "$bars" -ge 150 ] && [ "$green" -ge 150 ]
}
wait_for 60 barred || fail "after F10 the third box has $bars bar and $green green pixels: formula 1 not drawn as bars"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/formula_chart_bars.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the formula chart as bars"
iconv -f CP950 -t UTF-8 "$data/SYSTEM/TEK.INI" | grep -qF "參數 自定=1 6 1 14 10" ||
  fail "TEK.INI does not keep the panel's settings: $(iconv -f CP950 -t UTF-8 "$data/SYSTEM/TEK.INI" | grep -F '自定' || true)"
echo "formula chart: $yellow yellow and $green green pixels as a line, $bars bar pixels after F10"
