#!/usr/bin/env bash
# The history bar editor, headless against the test quote server, over a
# data root whose day histories mkhistory wrote: F8 on 2330 opens its day
# chart, Ctrl+F9 the editor on its newest bar, RIGHT the close cell, 1234
# and ENTER store 1234.00, ESC saves. The day file then holds that close in
# the newest day's record and every other byte as it was, and the chart,
# built again, ends its history on that close. A second run opens the minute chart (F9)
# and its editor: the newest day's first five-minute bar gets close 567.00,
# written into that bar's record only. A third opens the near-month TAIEX
# futures' day chart (A_F2, 台指近, F8) and its editor, whose first value
# column is the settlement: RIGHT, RIGHT and 2345 change the newest day's close.
# A fourth opens the Dow's day chart (.DJI, F8) and the float editor: 123.5
# becomes the newest day's close, a float in that record only. A fifth
# reaches the editor from the utilities menu (ESC, S, C): the list of the
# listed stocks gives its third stock, whose newest close becomes 77. With
# ImageMagick a last run keeps the day page with its close cell picked as
# PNG (copied to $TQ_SNAPSHOT_DIR when set): grey value cells and the one
# green highlighted cell.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

history_root --days 40 --minute-days 1
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

day=$(find "$data" -ipath '*his/day/2/3/2330' -type f | head -n 1)
[ -n "$day" ] || fail "mkhistory wrote no day file of 2330"
cp "$day" "$work/before"

start DOWN,DOWN,F8,C_F9,RIGHT,1,2,3,4,ENTER,ESC,ESC
wait_for 150 traced "[HisEdit] IN 2330 day bars" || fail "Ctrl+F9 on 2330's day chart did not open the editor"
wait_for 60 traced "[HisEdit] 2330 saved 1 bars, 0 dropped" || fail "the editor did not save the changed bar"
# Today's bar may already stand after the history: the edited day is the
# history's newest.
wait_for 60 traced "歷史末收盤[1234.00]" || fail "the day chart built after the editor does not end its history on the new close"
log
decimals=$(grep -F "[HisEdit] IN 2330 day bars" "$work/log" | tail -n 1 | sed 's/.*decimals \([0-9]*\).*/\1/')
stop "the history editor"

size=$(stat -c %s "$day")
[ "$size" = "$(stat -c %s "$work/before")" ] || fail "the day file changed its length"
last=$((size - 46))
close=$(od -An -t u4 -j $((last + 2)) -N 4 "$day" | tr -d ' ')
want=$((1234 * 10 ** decimals))
[ "$close" = "$want" ] || fail "the newest record's close is $close, not $want"
# Every byte but the newest record's close stays as it was.
{ cmp -l "$work/before" "$day" || true; } | awk -v lo=$((last + 3)) -v hi=$((last + 6)) '$1 < lo || $1 > hi {bad = 1} END {exit bad}' ||
  fail "the save changed bytes outside the newest record's close"
day_bars=$((size / 46))

# u32 FILE OFFSET: the unsigned 32-bit value at OFFSET.
u32() { od -An -t u4 -j "$2" -N 4 "$1" | tr -d ' '; }
# only_changed BEFORE AFTER FROM TO: no byte outside FROM..TO (0-based, inclusive) differs.
only_changed() {
  { cmp -l "$1" "$2" || true; } | awk -v lo=$(($3 + 1)) -v hi=$(($4 + 1)) '$1 < lo || $1 > hi {bad = 1} END {exit bad}'
}

minute=$(find "$data" -ipath '*his/min5/*' -iname 2330 -type f | head -n 1)
[ -n "$minute" ] || fail "mkhistory wrote no five-minute file of 2330"
cp "$minute" "$work/minute_before"
start "TEXT:2330,ENTER,F9,C_F9,RIGHT,5,6,7,ENTER,ESC"
wait_for 150 traced "[HisEdit] IN 2330 minute bars" || fail "Ctrl+F9 on 2330's minute chart did not open the editor"
wait_for 60 traced "[HisEdit] 2330 saved" || fail "the minute editor did not save"
log
stop "the minute editor"
count=$(( ($(stat -c %s "$minute") - 12) / 32 ))
[ "$(stat -c %s "$minute")" = "$(stat -c %s "$work/minute_before")" ] || fail "the minute file changed its length"
# The newest day's first bar: the first record of the last record's day.
last_day=$(( ($(u32 "$minute" $((12 + (count - 1) * 32))) - 1) / 1440 ))
first=$((count - 1))
while [ "$first" -gt 0 ] && [ $(( ($(u32 "$minute" $((12 + (first - 1) * 32))) - 1) / 1440 )) = "$last_day" ]; do
  first=$((first - 1))
done
at=$((12 + first * 32))
[ "$(u32 "$minute" $((at + 4)))" = $((567 * 10 ** decimals)) ] || fail "the newest day's first bar closes at $(u32 "$minute" $((at + 4)))"
only_changed "$work/minute_before" "$minute" $((at + 4)) $((at + 7)) || fail "the minute save changed bytes outside that bar's close"

futures=$(find "$data" -ipath '*his/day/*' -name 7000A -type f | head -n 1)
[ -n "$futures" ] || fail "mkhistory wrote no day file of 7000A"
cp "$futures" "$work/futures_before"
start A_F2,DOWN,DOWN,DOWN,DOWN,F8,C_F9,RIGHT,RIGHT,2,3,4,5,ENTER,ESC
wait_for 150 traced "[HisEdit] IN .7000A futures day bars" || fail "Ctrl+F9 on 7000A's day chart did not open the futures page"
wait_for 60 traced "[HisEdit] .7000A saved 1 bars, 0 dropped" || fail "the futures page did not save the changed bar"
log
futures_decimals=$(grep -F "[HisEdit] IN .7000A futures day bars" "$work/log" | tail -n 1 | sed 's/.*decimals \([0-9]*\).*/\1/')
stop "the futures editor"
fsize=$(stat -c %s "$futures")
[ "$fsize" = "$(stat -c %s "$work/futures_before")" ] || fail "the futures day file changed its length"
flast=$((fsize - 46))
fclose=$(u32 "$futures" $((flast + 2)))
[ "$fclose" = $((2345 * 10 ** futures_decimals)) ] || fail "7000A's newest record closes at $fclose"
only_changed "$work/futures_before" "$futures" $((flast + 2)) $((flast + 5)) || fail "the futures save changed bytes outside the newest close"
dji=$(find "$data" -ipath '*his/day/0630/*' -name DJI -type f | head -n 1)
[ -n "$dji" ] || fail "mkhistory wrote no float day file of DJI"
cp "$dji" "$work/dji_before"
start "TEXT:.DJI,ENTER,F8,C_F9,RIGHT,1,2,3,.,5,ENTER,ESC"
wait_for 150 traced "[HisEdit] IN DJI float day bars" || fail "Ctrl+F9 on the day chart of DJI did not open the float editor"
wait_for 60 traced "[HisEdit] DJI saved 1 bars, 0 dropped" || fail "the float editor did not save the changed bar"
log
stop "the float editor"
dsize=$(stat -c %s "$dji")
[ "$dsize" = "$(stat -c %s "$work/dji_before")" ] || fail "the float day file changed its length"
dlast=$((dsize - 46))
dclose=$(od -An -t f4 -j $((dlast + 2)) -N 4 "$dji" | tr -d ' ')
[ "$dclose" = 123.5 ] || fail "DJI's newest record closes at $dclose"
only_changed "$work/dji_before" "$dji" $((dlast + 2)) $((dlast + 5)) || fail "the float save changed bytes outside the newest close"
# The utilities menu's editor: ESC, S (系統服務), C, ENTER on 編修日線資料
# open the list of the listed stocks (not the choose-one-stock window) on
# its first row; DOWN, DOWN and ENTER take its third stock and edit its day
# bars; RIGHT, 7, 7, ENTER and ESC store and save its newest close, ESC
# leaves the menu.
start ESC,S,C,ENTER,DOWN,DOWN,ENTER,RIGHT,7,7,ENTER,ESC,ESC
wait_for 150 traced "[HisEdit] IN " || { log; tail -n 30 "$work/log"; fail "the utilities menu's day editor opened no stock"; }
listed_code=$(grep -F "[HisEdit] IN " "$work/log" | tail -n 1 | sed 's/.*\[HisEdit\] IN \([^ ]*\) day bars.*/\1/')
wait_for 60 traced "[HisEdit] $listed_code saved 1 bars, 0 dropped" || fail "the utilities menu's editor did not save $listed_code's changed bar"
log
stop "the utilities menu's editor"
! grep -qF "[iChooseOneStock]" "$work/log" || fail "the utilities menu's editor chose in the choose-one-stock window, not in the list of the listed stocks"
[ "$listed_code" != 1101 ] || fail "DOWN did not move in the list of the listed stocks: its first stock, 1101, was edited"
listed_decimals=$(grep -F "[HisEdit] IN $listed_code day bars" "$work/log" | tail -n 1 | sed 's/.*decimals \([0-9]*\).*/\1/')
listed=$(find "$data" -ipath "*his/day/${listed_code:0:1}/${listed_code:1:1}/$listed_code" -type f | head -n 1)
[ -n "$listed" ] || fail "no day file of $listed_code"
lsize=$(stat -c %s "$listed")
lclose=$(u32 "$listed" $((lsize - 46 + 2)))
[ "$lclose" = $((77 * 10 ** listed_decimals)) ] || fail "$listed_code's newest record closes at $lclose"
start "TEXT:2330,ENTER,F8,C_F9,RIGHT"
wait_for 150 traced "[HisEdit] IN 2330 day bars" || fail "the snapshot run did not open the editor"
# The page waits for a key: its last frame is the one to keep.
settle 3
wait_for 30 keep_frame history_edit_day || fail "the frame of the day page does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/history_edit_day.png" "$TQ_SNAPSHOT_DIR/" || true
colour() {
  convert "$work/history_edit_day.png" -format %c histogram:info:- | awk -v c="$1" 'index($0, c) {n += $1} END {print n + 0}'
}
grey=$(colour "#606060")
green=$(colour "#00A000")
stop "the snapshot of the day page"
# 5 cells of each line of a full page, and one cell of 4F by F.
[ "$grey" -ge 20000 ] && [ "$green" -ge 500 ] || fail "the day page shows $grey grey and $green green pixels"
page="the page with $grey grey and $green green pixels"
echo "history edit: the newest of $day_bars bars of 2330 now closes at $close, its newest day's first five-minute bar at $((567 * 10 ** decimals)), 7000A's newest day at $fclose, DJI's at $dclose, $listed_code's (from the utilities menu's list) at $lclose; $page"
