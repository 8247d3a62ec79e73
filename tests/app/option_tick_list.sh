#!/usr/bin/env bash
# The option tick list (code 432), headless against the test quote server:
# Alt+L on the quote main screen, the first index option series, ENTER on its
# strike row opens the tick chart 433, ENTER there the contract's tick list.
# Its rows are the server's trades of the contract; the frame is kept as PNG
# (copied to $TQ_SNAPSHOT_DIR when set). A second visit writes the ticks to
# the text file with A_T: two header lines, then one line per tick (CR LF).
# SPACE leads back to the chart.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
kept() { keep_frame option_tick_list; }

# The first visit finds no section of its own in SetupKIV.DAT: its box
# waits for a key (ENTER, as a user closes it), then the defaults stay.
start A_L,DOWN,ENTER,ENTER,ENTER,ENTER
wait_for 150 traced "[iOptionTickList] IN" || fail "ENTER on the option tick chart did not open the option tick list"
wait_for 90 traced "[選擇權分時明細]列數[" || fail "the option tick list took no ticks of the server"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the option tick list"
# The list area holds the rows' texts once the contract traded.
lit() { convert "$work/option_tick_list.png" -crop "$1" +repage -threshold "${2:-10}%" -format "%[fx:mean]" info: 2>/dev/null; }
drawn() {
  kept || return 1
  local rows
  rows=$(lit 500x300+10+60) || return 1
  echo "rows $rows" >"$work/lit"
  awk -v c="$rows" 'BEGIN { exit !(c > 0.002) }'
}
wait_for 60 drawn || fail "the option tick list stays blank ($(cat "$work/lit" 2>/dev/null))"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/option_tick_list.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the first visit"
grep -rq "OptionTickList_MAIN" "$data/SYSTEM" || fail "the list's settings were not written when it ended"

start A_L,DOWN,ENTER,ENTER,ENTER,A_T,SPACE
exported() { traced ".TXT 筆數[" || traced "[選擇權分時明細]代碼["; }
wait_for 150 exported || fail "A_T wrote no text file"
log
name=$(grep -o '\[選擇權分時明細\][A-Za-z0-9]*\.TXT' "$work/log" | head -n 1 | sed 's/.*\]//' || true)
[ -n "$name" ] || fail "the export named no file"
count=$(grep -o "$name 筆數\[[0-9]*\]" "$work/log" | head -n 1 | grep -o '[0-9]*\]' | tr -d ']' || true)
file="$data/$name"
[ -f "$file" ] || fail "no $name in the data folder"
lines=$(wc -l <"$file")
[ "$lines" -eq $((count + 2)) ] || fail "$name has $lines lines for $count ticks"
[ "$(grep -c $'\r$' "$file")" -eq "$lines" ] || fail "$name has lines without CR LF"
# The ticks read by the Taipei clock: the day session from its 8:45 open (UTC's 0:45).
first=$(sed -n 3p "$file" | awk '{ print $1 }')
case "$first" in
  8:4[5-9]:[0-5][0-9] | 8:5[0-9]:[0-5][0-9] | 9:[0-5][0-9]:[0-5][0-9] | 1[0-3]:[0-5][0-9]:[0-5][0-9]) ;;
  *) fail "$name's first tick reads $first, not a time of the server's day session" ;;
esac
at_least() { log; [ "$(grep -cF -- "$1" "$work/log" || true)" -ge "$2" ]; }
wait_for 60 at_least "[iOptionTickChart] IN" 2 || fail "SPACE did not lead back to the option tick chart"
stop "the second visit"
echo "option tick list: ok ($name, $count ticks)"
