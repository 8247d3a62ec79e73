#!/usr/bin/env bash
# The sector quote screen's values against the hub, headless, with the test
# quote server: Q opens screen 157 and INS the stock grid of its first sector
# (水泥); the grids' cells (TWQUOTE_CELL_DUMP: <path>.class, <path>.kind) are
# compared, once they stand still together, with values computed here:
# - the stock grid's 成交, 漲跌 and 總量 of 台泥 (1101) with the hub's 成交價,
#   參考價 and 總成交量 that the program's DDE server gives;
# - the sector's 總量 with the sum of its stocks' 總量, its 漲跌 with the mean
#   of their changes (in price units, cut toward zero; a stock without a
#   trade counts 0).
# Then ENTER on the stock grid opens the tick screen and ESC comes back to
# screen 157 with the stock grid focused and the same sector listed.
set -euo pipefail
bin=$1
server=$2
ddeclient=$3
work=$(mktemp -d)
fail() {
  echo "sector values: $1"
  for f in cells.class cells.kind dde.out; do
    [ -e "$work/$f" ] && { echo "--- $f"; iconv -f CP950 -t UTF-8 -c "$work/$f" | head -n 12; }
  done
  [ -e "$work/log" ] && grep -v pNewItem "$work/log" | tail -n 30
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --universe full --start 10:00 --speed 5 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

grid() { iconv -f CP950 -t UTF-8 -c "$work/cells.$1" 2>/dev/null || true; }
# A cell of the named column in the row whose first cell is $2 (by header).
cell() {
  grid "$1" | awk -F'\t' -v row="$2" -v col="$3" \
    'NR == 1 { for (i = 1; i <= NF; i++) if ($i == col) c = i; next } $1 == row && c { print $c; exit }'
}
# Price text to units of the last decimal (two decimals: 33.40 -> 3340).
units() { awk -v s="$1" 'BEGIN { gsub(/[+%]/, "", s); if (s == "") s = 0; printf "%d\n", (s < 0 ? s * 100 - 0.5 : s * 100 + 0.5) }'; }

TWQUOTE_CELL_DUMP="$work/cells" start "Q,INS"
listed() { [ -n "$(cell kind 台泥 成交)" ] && [ -n "$(cell class 水泥 總量)" ]; }
wait_for 150 listed || fail "the stock grid of 水泥 never showed 台泥 trading"

# 97: 台泥's cells equal the hub's fields (the DDE server answers each item
# with its value at once).
hub_equal() {
  timeout "$(scaled 20)" "$ddeclient" --socket "$work/dde.sock" --count 3 1101 TRADE REF VOLUME >"$work/dde.out" 2>&1 || return 1
  local trade ref volume p d v
  trade=$(units "$(awk '$2 == "TRADE" { print $3 }' "$work/dde.out")")
  ref=$(units "$(awk '$2 == "REF" { print $3 }' "$work/dde.out")")
  volume=$(awk '$2 == "VOLUME" { print $3 }' "$work/dde.out")
  p=$(units "$(cell kind 台泥 成交)")
  d=$(units "$(cell kind 台泥 漲跌)")
  v=$(cell kind 台泥 總量)
  echo "grid $p $d $v, hub $trade $((trade - ref)) $volume" >"$work/compare"
  [ "$trade" -gt 0 ] && [ "$p" = "$trade" ] && [ "$d" = "$((trade - ref))" ] && [ "$v" = "$volume" ]
}
wait_for 120 hub_equal || fail "台泥's 成交/漲跌/總量 never matched the hub's: $(cat "$work/compare" 2>/dev/null)"

# 96: the sector row against its stocks (the stock grid lists them all).
sector_equal() {
  local sum mean
  read -r sum mean < <(grid kind | awk -F'\t' '
    NR == 1 { for (i = 1; i <= NF; i++) { if ($i == "漲跌") c = i; if ($i == "總量") v = i }; next }
    $1 != "" { n++; vol += $v; s = $c; gsub(/\+/, "", s); d += int(s < 0 ? s * 100 - 0.5 : s * 100 + 0.5) }
    END { if (!n) exit 1; printf "%d %d\n", vol, int(d / n) }')
  local sv sc
  sv=$(cell class 水泥 總量)
  sc=$(units "$(cell class 水泥 漲跌)")
  echo "sector $sv $sc, stocks $sum $mean" >"$work/compare"
  [ "$sv" = "$sum" ] && [ "$sc" = "$mean" ]
}
wait_for 120 sector_equal || fail "水泥's 總量/漲跌 never matched its stocks': $(cat "$work/compare" 2>/dev/null)"
stop "the sector values"

# ENTER hands the stock grid's first stock to the tick screen, ESC comes back.
TWQUOTE_CELL_DUMP="$work/cells" start "Q,INS,TAB,ENTER,ESC"
wait_for 150 traced "[RT_Tick] IN" || fail "ENTER on the stock grid did not open the tick screen"
wait_for 60 traced "[C_ClassQuoMain]返回 類股游標[0] 焦點[成分股]" || fail "ESC did not come back to the stock grid of screen 157"
rm -f "$work/cells.kind"
wait_for 60 listed || fail "back on screen 157 the stock grid does not list 水泥's stocks"
stop "the return from the tick screen"
echo "sector values: 台泥's cells equal the hub's, 水泥's 總量 and 漲跌 equal its stocks' sum and mean, ESC from 145 comes back"
