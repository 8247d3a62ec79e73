#!/usr/bin/env bash
# A test server started at 11:00 serves the day from 09:00: the program,
# headless, logs in a few seconds after the server started, the day stands
# still at 11:02, and the quote main screen's cells (TWQUOTE_CELL_DUMP) show
# for every stock the open, high, low, last and volume of the whole day as
# the server's day summary at the pause gives them; the market detail screen
# 148 (F6) holds the weighted index's ticks from 09:00:00, twelve a minute,
# as the server played them. A server that began its day at the start showed
# an open after 11:00 and the volume of a few seconds.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
fail() {
  echo "midday start: $1"
  [ -e "$work/cells.0" ] && iconv -f CP950 -t UTF-8 -c "$work/cells.0" | head -n 8
  [ -e "$work/server.log" ] && grep -E "played in memory|paused|snapshot" "$work/server.log" | head
  [ -e "$work/log" ] && grep -v pNewItem "$work/log" | tail -n 20
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"

history_root --days 60 --minute-days 2
start_server "$server" --scenario tcp-realtime --start 11:00 --speed 4 --pause-at 11:02 \
  --day-summary "$work/day.sum" || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"
grep -q "the day before 11:00 played in memory" "$work/server.log" || fail "the server played nothing before 11:00"

# The stocks' names to their codes (the cells name the stocks).
"$server" --list-stocks | iconv -f CP950 -t UTF-8 -c | awk '{ print $5 "\t" $2 }' >"$work/names"
# 148 opened once the day stands, and again a while later, a few times: a
# later screen finds the index's ticks back-filled whole (on a loaded
# machine the back-fill takes a while).
again="WAIT:15000,ESC,WAIT:3000,F6"
TWQUOTE_CELL_DUMP="$work/cells" start "WAIT:45000,F6,$again,$again,$again,$again"
wait_for 120 opened 1 || fail "the quote main screen did not open"
paused() { grep -q "paused at 11:02" "$work/server.log" && [ -s "$work/day.sum.1102" ]; }
wait_for 120 paused || fail "the server's day did not stand still at 11:02"

# name open high low last total, from the cells (columns 成交 4, 總量 7,
# 開盤 11, 最高 12, 最低 13; a price in hundredths; a last price under a
# mark, the matched-after-the-close star, is "-") and, for the stocks the
# cells show, from the summary.
shown() {
  iconv -f CP950 -t UTF-8 -c "$work/cells.0" 2>/dev/null | awk -F'\t' '
    function c(v) { gsub(/[^0-9.]/, "", v); return v == "" ? "-" : int(v * 100 + 0.5) }
    NR > 1 && $1 != "" { print $1, c($11), c($12), c($13), c($4), $7 + 0 }' | sort
}
played() {
  awk 'FILENAME == ARGV[1] { last[$1] = $5; next } FILENAME == ARGV[2] { code[$2] = $1; next }
       ($1 == "STK" || $1 == "OTC") && ($2 in code) && (code[$2] in last) {
         print code[$2], $4, $5, $6, last[code[$2]] == "-" ? "-" : $7, $8 }' \
    "$work/shown" "$work/names" "$work/day.sum.1102" | sort
}
agree() {
  shown >"$work/shown"
  played >"$work/played"
  [ "$(wc -l <"$work/shown")" -ge 4 ] && cmp -s "$work/shown" "$work/played"
}
wait_for 60 agree || fail "the cells do not show the day the server played:
$(diff "$work/shown" "$work/played" | head -n 12)"
# Each stock traded before 10:00: its day began at the open.
awk '$1 == "TIME" && $4 < 36000 { bad = 1 } END { exit bad }' "$work/day.sum.1102" ||
  fail "a stock's last trade is before 10:00"
[ "$(awk '$1 == "STK" && $2 == "1101" { print NF - 8 }' "$work/day.sum.1102")" -gt 1000 ] ||
  fail "台泥 traded too few times for a day from 09:00"

# The weighted index: its ticks from 09:00:00 to 11:02:00, one each five
# seconds, and the market detail screen holds them all.
ticks=$(awk '$1 == "IDX" && $2 == "1000" { print $10 }' "$work/day.sum.1102")
[ "${ticks:-0}" -ge $((122 * 12)) ] || fail "the server played ${ticks:-no} ticks of the weighted index by 11:02"
whole() { log; grep -F "[大盤分時明細] 有資料" "$work/log" | grep -qF "筆數[$ticks]"; }
if ! wait_for 200 whole; then
  fail "148 holds $(grep -F "[大盤分時明細] 有資料" "$work/log" | grep -oE "筆數\[[0-9]+\]" | tr '\n' ' ')ticks of the weighted index, the server played $ticks"
fi
minutes=$(awk '$1 == "MINUTES" { print $2 }' "$work/day.sum.1102")
# Minute slots from 09:01: the one ending at 11:02 goes with the first trade
# of that minute, which the pause may hold back.
[ "${minutes:-0}" -ge 121 ] && [ "$minutes" -le 122 ] ||
  fail "the server's index series reached minute ${minutes:-none} by 11:02, not 121 or 122"
stop "the midday start"
echo "midday start: $(wc -l <"$work/shown") stocks show the day from 09:00; 148 holds the $ticks ticks of the weighted index"
