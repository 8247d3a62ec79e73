#!/usr/bin/env bash
# The dealer ranking (code 214), headless against the test quote server,
# over a data root whose institutional store mkhistory wrote (MII.DB with
# the dealers' shares per stock and day): on the start screen's function
# menu (ESC from the spread list 476) B opens the broker menu, C and A
# (上市股票) the date range of MII.DB's whole span; ENTER twice takes the
# last stored day. The screen lists every listed stock with the dealers'
# lots in its two grids (kept as PNG, copied to $TQ_SNAPSHOT_DIR when set);
# a second visit opens the dealers' day chart of the top row with ENTER,
# the day chart with F8, and leaves with ESC.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert sqlite3

history_root --days 60
[ -s "$data/HIS/MII/MII.DB" ] || fail "mkhistory wrote no MII.DB"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
lit() { convert "$work/broker_dealers.png" -crop "$1" +repage -threshold 10% -format "%[fx:mean]" info: 2>/dev/null; }

start "C_F9,ESC,B,C,A,ENTER,ENTER"
wait_for 150 traced "[自營商選股排行] " || fail "B, C and A on the function menu computed no dealer ranking"
log
line=$(grep -F "[自營商選股排行] " "$work/log" | grep -F "筆數" | tail -n 1)
day=$(echo "$line" | sed 's/.*\] \([0-9-]*\)~.*/\1/')
rows=$(echo "$line" | sed 's/.*筆數\([0-9]*\).*/\1/')
traded=$(echo "$line" | sed 's/.*有進出\([0-9]*\).*/\1/')
[ "$rows" -ge 4 ] || fail "the ranking has $rows rows"
[ "$traded" -ge 1 ] || fail "the dealers traded no listed stock on $day ($line)"
# At most the stocks MII.DB holds dealer trades of on that day (the two
# market rows 1000 and 4000 are no stocks).
held=$(sqlite3 "$data/HIS/MII/MII.DB" \
  "select count(*) from MII where date = '$day' and StockId not in ('1000', '4000') and (BuyDEALER > 0 or SellDEALER > 0)")
[ "$traded" -le "$held" ] || fail "$traded stocks traded by the dealers on $day, MII.DB holds $held"
filled() {
  keep_frame broker_dealers || return 1
  local one two
  one=$(lit 200x80+10+60) && two=$(lit 200x80+530+60) || return 1
  echo "first $one, second $two" >"$work/lit"
  awk -v a="$one" -v b="$two" 'BEGIN { exit !(a > 0.01 && b > 0.01) }'
}
wait_for 60 filled || fail "the grids stay blank ($(cat "$work/lit" 2>/dev/null))"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/broker_dealers.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the ranking"

# ENTER on the top row: the dealers' day chart of that stock; ESC back; F8
# the day chart; ESC back; ESC leaves the ranking.
start "C_F9,ESC,B,C,A,ENTER,ENTER,ENTER,ESC,F8,ESC,ESC"
wait_for 150 traced "[自營商選股排行] " || fail "the second visit computed nothing"
charts() { log; n=$(grep -cF "[Tek] 日線 IN" "$work/log" || true); [ "$n" -ge 2 ]; }
n=0
wait_for 90 charts || fail "ENTER and F8 opened $n charts, not the dealers' chart and the day chart"
wait_for 60 traced "[自營商選股排行] 離開 101" || fail "ESC did not leave the dealer ranking"
stop "the jumps"
echo "broker dealers: $rows listed stocks on $day, $traded traded by the dealers ($held in MII.DB); ENTER and F8 opened $n charts"
