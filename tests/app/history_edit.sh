#!/usr/bin/env bash
# The history bar editor, headless against the test quote server, over a
# data root whose day histories mkhistory wrote: F8 on 2330 opens its day
# chart, Ctrl+F9 the editor on its newest bar, RIGHT the close cell, 1234
# and ENTER store 1234.00, ESC saves. The day file then holds that close in
# the newest day's record and every other byte as it was.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 40 --minute-days 1
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

day=$(find "$data" -ipath '*his/day/2/3/2330' -type f | head -n 1)
[ -n "$day" ] || fail "mkhistory wrote no day file of 2330"
cp "$day" "$work/before"

start DOWN,DOWN,F8,C_F9,RIGHT,1,2,3,4,ENTER,ESC
wait_for 150 traced "[HisEdit] IN 2330 day bars" || fail "Ctrl+F9 on 2330's day chart did not open the editor"
wait_for 60 traced "[HisEdit] 2330 saved 1 bars, 0 dropped" || fail "the editor did not save the changed bar"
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
echo "history edit: the newest of $((size / 46)) bars of 2330 now closes at $close"
