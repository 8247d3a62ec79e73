#!/usr/bin/env bash
# The stock tick screen (code 145), headless against the test quote server:
# on the quote main screen the cursor goes to 2330 and ENTER opens its tick
# screen; while the server trades, the screen follows 2330's ticks. When the
# server stops, the program ends: the screen's tick count and last price
# equal the ticks the program stored for 2330. A second run goes in the same
# way, steps the right-hand panel, types 6488 and leaves by ESC for the quote
# main screen. The chart's frame is kept
# as PNG (copied to $TQ_SNAPSHOT_DIR when set). Later runs check Z on 145
# and 144, SPACE to the price-volume detail table and back, the
# securities-borrowing list 165 against the balances the server sent, the
# four right-hand panels (PNG each), and two screens linked: the tick
# screen of one follows the quote main screen's cursor on the other.
set -euo pipefail
bin=$1
server=$2
tickdump=$3
ddeclient=$4
mkhistory=$5
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert
# The day histories and other-data files (本益) of the stocks.
history_root --days 30 --minute-days 1
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
kept() { keep_frame stock_tick; }
count() { log; grep -cF -- "$1" "$work/log" || true; }
at_least() { [ "$(count "$1")" -ge "$2" ]; }

# The first start restarts its cycle on the server's name table; the keys
# reach the quote main screen of the second cycle: 台泥, 鴻海, 台積電, 長榮.
start DOWN,DOWN,ENTER
wait_for 150 traced "[RT_Tick] IN" || fail "ENTER on 2330 did not open the tick screen"
# Some trades of 2330 reach the screen (its volume changes three times),
# then the market stops.
"$ddeclient" --socket "$work/dde.sock" --count 4 2330 VOLUME >"$work/dde.out" 2>&1 || fail "2330 did not trade"
traced "[RT_Tick] 2330" && fail "the tick screen left by itself"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the tick screen"
wait_for 30 kept || fail "the frame of the tick screen does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/stock_tick.png" "$TQ_SNAPSHOT_DIR/" || true
stop_server
# The market stopped: once the program has decoded every packet it
# received, a frame of a later second, then the program's own values of
# 2330 (prices in hundredths).
wait_for 60 kernels_drained || fail "the program did not decode the last of the market after it stopped"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame after the market stopped"
"$ddeclient" --socket "$work/dde.sock" --count 3 2330 BUY SELL VOLUME >"$work/dde.last" 2>&1 || fail "no values of 2330"
dde() { awk -v i="$1" -v s="$2" '$2 == i { v = $3 } END { printf "%d", v * s + (v < 0 ? -0.5 : 0.5) }' "$work/dde.last"; }
stop
log
line=$(grep -F "[RT_Tick] 2330 走勢筆數[" "$work/log" | tail -n 1)
field() { sed "s/.*$1\[\([0-9\/-]*\)\].*/\1/" <<<"$line"; }
# The quote block's 買進, 賣出 and 總量 are the stored record's, and the
# five-level rows begin with its best bid and ask.
[ "$(dde BUY 100)" -gt 0 ] || fail "the record of 2330 has no bid: $(tr '\n' ' ' <"$work/dde.last")"
[ "$(field 買進)" = "$(dde BUY 100)" ] && [ "$(field 賣出)" = "$(dde SELL 100)" ] && [ "$(field 總量)" = "$(dde VOLUME 1)" ] ||
  fail "the quote block showed 買進 $(field 買進) 賣出 $(field 賣出) 總量 $(field 總量); the record: $(tr '\n' ' ' <"$work/dde.last")"
[ "$(field 五檔)" = "$(dde BUY 100)/$(dde SELL 100)" ] || fail "the five-level rows began with $(field 五檔), the record's best is $(dde BUY 100)/$(dde SELL 100)"
[ -n "$line" ] || fail "the tick screen did not say its ticks"
shown=$(sed 's/.*走勢筆數\[\([0-9]*\)\].*/\1/' <<<"$line")
last=$(sed 's/.*最後成交\[\([0-9]*\)\].*/\1/' <<<"$line")
[ "$shown" -gt 0 ] || fail "the tick screen showed no tick of 2330"

# The stored ticks of 2330 (code word 0x091A, kind 0) in today's Stock2 file.
file=$(ls -d "$data"/TICK/*/Stock2 | tail -n 1)
"$tickdump" "$file" --ticks 24 >"$work/ticks" || fail "tickdump could not read $file"
stored=$(awk '/^  key /{mine = ($2 ~ /^1A090000/)} mine && /^    #/{n++; t=$2} END{print n+0; print t}' "$work/ticks")
stored_count=$(sed -n 1p <<<"$stored")
hex=$(sed -n 2p <<<"$stored")
# Bytes 10-13 of a tick: the deal price, little-endian.
stored_last=$((16#${hex:26:2}${hex:24:2}${hex:22:2}${hex:20:2}))
[ "$shown" = "$stored_count" ] || fail "the screen showed $shown ticks of 2330, the program stored $stored_count"
[ "$last" = "$stored_last" ] || fail "the screen's last price $last, the stored one $stored_last"
# 本益: the PE of the newest of the last two other-data records of 2330.
pe=$(sed 's/.*本益\[\([0-9-]*\)\].*/\1/' <<<"$line")
want_pe=$("$mkhistory" --data "$data" --universe small --days 30 --print 2330 | awk -F'\t' '$1 == "other" && $2 != 0 { p = $2 } END { print p + 0 }')
[ "$want_pe" -ne 0 ] || fail "mkhistory wrote no PE of 2330"
[ "$pe" = "$want_pe" ] || fail "本益 showed $pe, the other-data file holds $want_pe"

# ESC leads back to the quote main screen.
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start again"
program_data
# The quote main screen reopens where it was: ENTER opens a listed stock's
# tick screen, TAB steps its right-hand panel (kept in RT_TICK.DAT), the
# typed code 6488 moves the screen to the OTC stock 環球晶, the user-sector
# number 326 names no stock and opens nothing (326 is also the screening
# robot's screen code); ESC leads back.
start DOWN,DOWN,ENTER,TAB,6,4,8,8,ENTER,3,2,6,ENTER,ESC
wait_for 120 traced "[RT_Tick] IN" || fail "ENTER did not open a tick screen"
wait_for 60 traced "[RT_Tick] 6488 走勢筆數" || fail "the typed code 6488 did not move the tick screen to 6488"
wait_for 60 at_least "[iQuoteMain] IN" 2 || fail "ESC did not lead back to the quote main screen"
stop
! traced "[iRobotSettings] IN" || fail "the typed number 326 on the tick screen opened the screening robot's screen"
state=$(find "$data" -iname RT_TICK.DAT | head -n 1)
[ -n "$state" ] || fail "no RT_TICK.DAT"
[ "$(od -An -tu1 -j1 -N1 "$state" | tr -d ' ')" = 1 ] || fail "TAB did not keep the panel in $state"

# 'Z' opens the stock information list of 台積電: its title, its sector
# 電子 and the related-warrants heading (its warrants are not lines of
# their own). On 145, ENTER on the sector line leads to the quote main
# screen with that sector as its list (台積電 and 鴻海, not 台泥 or 長榮); on
# 144, ENTER on the heading opens the related-warrants screen 155 of 台積電,
# whose ENTER opens the warrant 030001's tick screen (which says its stock
# when it ends).
stop_server
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start for Z"
printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\n' "$address" >"$data/CONFIG.DAT"
keep_trace
rm -f "$work/trace" "$work"/cells.*
TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
  TWQUOTE_CELL_DUMP="$work/cells" "$bin" --headless --data "$data" --frame-dump "$work/frames" \
  --keys 2,3,3,0,ENTER,Z,DOWN,ENTER >"$work/out" 2>&1 &
program_pid=$!
names() { iconv -f CP950 -t UTF-8 -c "$work/cells.0" 2>/dev/null | tail -n +2 | cut -f 1 || true; }
sector() { traced "[RT_Tick] OUT" && names | grep "台積電" >/dev/null && names | grep "鴻海" >/dev/null && ! names | grep "台泥\|長榮" >/dev/null; }
wait_for 150 sector || fail "Z and ENTER on the sector line did not list 台積電's sector: $(names | tr '\n' ' ')"
stop
stop_server
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start for Z on 144"
printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\n' "$address" >"$data/CONFIG.DAT"
# F4 first: the quote main screen reopens on the sector the last run chose.
start F4,DOWN,DOWN,Z,DOWN,DOWN,ENTER,WAIT:3000,ENTER
wait_for 150 traced "[相關權證]權證[" || fail "Z on 144 and ENTER on the heading did not open the related-warrants screen"
wait_for 150 traced "[RT_Tick] IN" || fail "ENTER on the related-warrants screen did not lead to a tick screen"
stop
traced "[RT_Tick] 030001 走勢筆數" || fail "ENTER on the related-warrants screen did not open 030001's tick screen"
# SPACE on 2330's tick screen opens its price-volume detail table (146);
# the typed code 2317 there opens 2317's table, ESC leads back to the tick
# screen, and each table says its rows. The menu key of the
# securities-borrowing list opens 165, ESC leads back again.
stop_server
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start for 146"
printf '[SYSTEM]\r\nIP_ADDR=%s\r\nAUTO=Y\r\n' "$address" >"$data/CONFIG.DAT"
start 2,3,3,0,ENTER,SPACE,2,3,1,7,ENTER,ESC,HIDE_KEY_SBLTICKLIST,ESC
wait_for 150 at_least "[RT_Tick] IN" 2 || fail "SPACE on 145 and ESC on 146 did not lead back to the tick screen"
wait_for 60 at_least "[RT_Tick] IN" 3 || fail "the securities-borrowing list (165) did not lead back to the tick screen"
stop
traced "[借券分時明細表] in" && traced "[借券分時明細表] out" || fail "the tick screen's menu key did not open 165"
log
detail=$(grep -F "[分時明細] 2330 筆數[" "$work/log" | tail -n 1)
[ -n "$detail" ] || fail "SPACE on 2330's tick screen did not open its price-volume detail table"
rows=$(sed 's/.*筆數\[\([0-9]*\)\].*/\1/' <<<"$detail")
[ "$rows" -gt 0 ] || fail "the price-volume detail table of 2330 had no rows"
grep -F "[分時明細] 2317 筆數[" "$work/log" >/dev/null || fail "the typed code 2317 on 2330's price-volume table did not open 2317's table"

# 165 on 2330 stays while the server trades: it shows the balance ticks the
# server sent, as many as the program stored in the day's STKSSB file and
# the same last balance; the first is the server's balance before the open
# (220,000 shares for 2330, time 0).
stop_server
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start for 165"
program_data
start 2,3,3,0,ENTER,HIDE_KEY_SBLTICKLIST
lending() { log; grep -F "[借券分時明細表] 2330 筆數[" "$work/log" | tail -n 1; }
balances() { sed 's/.*筆數\[\([0-9]*\)\].*/\1/' <<<"$(lending)"; }
enough() { [ -n "$(lending)" ] && [ "$(balances)" -ge 3 ]; }
wait_for 150 enough || fail "165 did not get three balance ticks of 2330: $(lending)"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of 165"
cp "$work/frames/screen0.png" "$work/stock_tick_165.png"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/stock_tick_165.png" "$TQ_SNAPSHOT_DIR/" || true
stop_server
stop 165
shown_ssb=$(balances)
last_ssb=$(sed 's/.*餘額\[\([0-9]*\)\].*/\1/' <<<"$(lending)")
ssb=$(find "$data"/TICK -name STKSSB | sort | tail -n 1)
[ -n "$ssb" ] || fail "no STKSSB tick file"
"$tickdump" "$ssb" --ticks 12 >"$work/ssb" || fail "tickdump could not read $ssb"
# Bytes 0-3 of a balance tick: its time, 4-7 the balance, little-endian.
le() { echo $((16#${1:6:2}${1:4:2}${1:2:2}${1:0:2})); }
read -r stored_ssb first_hex last_hex < <(awk '/^  key /{mine = ($2 ~ /^1A090000/)} mine && /^    #/{n++; if (n == 1) f = $2; t = $2} END{print n + 0, f, t}' "$work/ssb")
[ "$shown_ssb" = "$stored_ssb" ] || fail "165 showed $shown_ssb balance ticks of 2330, the program stored $stored_ssb"
[ "$last_ssb" = "$(le "${last_hex:8:8}")" ] || fail "165's last balance $last_ssb, the stored one $(le "${last_hex:8:8}")"
[ "$(le "${first_hex:0:8}")" = 0 ] && [ "$(le "${first_hex:8:8}")" = 220000 ] ||
  fail "the first balance tick of 2330 is not the server's 220000 before the open: $first_hex"

# The four right-hand panels of 2330 (a stock with a five-level book), one
# run each: TAB steps the panel kept in RT_TICK.DAT, the frame is kept.
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start for the panels"
program_data
state=$(find "$data" -iname RT_TICK.DAT | head -n 1)
panel() { od -An -tu1 -j1 -N1 "$state" | tr -d ' '; }
before=$(panel)
for _ in 1 2 3 4; do
  mode=$(( ($(panel) + 1) % 4 ))
  start 2,3,3,0,ENTER,TAB
  wait_for 120 traced "[keys] TAB" || fail "TAB did not reach the tick screen (panel $mode)"
  # A frame of a later second than the TAB.
  now=$(date +%s)
  wait_for 30 fresh "$now" || fail "no frame of panel $mode"
  cp "$work/frames/screen0.png" "$work/stock_tick_panel$mode.png"
  convert "$work/stock_tick_panel$mode.png" info: >/dev/null 2>&1 || fail "the frame of panel $mode does not read"
  [ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/stock_tick_panel$mode.png" "$TQ_SNAPSHOT_DIR/" || true
  stop "panel $mode"
  [ "$(panel)" = "$mode" ] || fail "TAB did not step the panel to $mode"
done
[ "$(panel)" = "$before" ] || fail "four TABs did not bring the panel back to $before"
# The price-volume detail table 146 of 2330 (kept as PNG) while the server
# trades; when the market stops its rows are the ticks the program stored.
start 2,3,3,0,ENTER,SPACE
wait_for 120 traced "[keys] SPACE" || fail "SPACE did not reach the tick screen"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of 146"
cp "$work/frames/screen0.png" "$work/stock_tick_146.png"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/stock_tick_146.png" "$TQ_SNAPSHOT_DIR/" || true
stop_server
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of 146 after the market stopped"
stop 146
log
detail=$(grep -F "[分時明細] 2330 筆數[" "$work/log" | tail -n 1)
detail_rows=$(sed 's/.*筆數\[\([0-9]*\)\].*/\1/' <<<"$detail")
detail_last=$(sed 's/.*最後成交\[\([0-9]*\)\].*/\1/' <<<"$detail")
file=$(ls -d "$data"/TICK/*/Stock2 | tail -n 1)
"$tickdump" "$file" --ticks 24 >"$work/ticks" || fail "tickdump could not read $file"
stored=$(awk '/^  key /{mine = ($2 ~ /^1A090000/)} mine && /^    #/{n++; t=$2} END{print n+0; print t}' "$work/ticks")
hex=$(sed -n 2p <<<"$stored")
[ "$detail_rows" = "$(sed -n 1p <<<"$stored")" ] ||
  fail "146 showed $detail_rows rows of 2330, the program stored $(sed -n 1p <<<"$stored") ticks"
[ "$detail_last" = "$((16#${hex:26:2}${hex:24:2}${hex:22:2}${hex:20:2}))" ] || fail "146's last price $detail_last differs from the stored one"
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start for the linked screens"

# Two screens linked (IS_QuoControl=Y, both in group 00): F4 gives screen
# 0 the listed stocks again (the last run left the related warrants), screen 1 opens
# 2330's tick screen, then the cursor of screen 0's quote main screen moves
# to 鴻海, 台積電 and 長榮, and screen 1's tick screen follows each.
program_data "IS_QuoControl=Y"
keep_trace
rm -f "$work/trace" "$work/log"
TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
  "$bin" --headless --monitors 800x600,800x600 --data "$data" --frame-dump "$work/frames" \
  --keys 0:F4,0:HOME,1:DOWN,1:DOWN,1:ENTER,1:TAB,0:DOWN,0:DOWN,0:DOWN >"$work/out" 2>&1 &
program_pid=$!
shown_codes() { log; grep -F "[RT_Tick] " "$work/log" | grep -F "走勢筆數[" | sed 's/.*\[RT_Tick\] \([0-9A-Z]*\) 走勢筆數.*/\1/' | tr '\n' ' '; }
linked() { [[ "$(shown_codes)" == *"2330 2317 2330 "* ]] && [ "$(grep -cF "[RT_Tick] IN" "$work/log")" -ge 4 ]; }
wait_for 150 linked || fail "screen 1's tick screen did not follow screen 0's cursor: $(shown_codes)"
stop "the linked screens"
[[ "$(shown_codes)" == *"2330 2317 2330 2603 " ]] || fail "the linked tick screen did not end on 長榮: $(shown_codes)"
echo "stock tick: ENTER on 2330 showed its $shown ticks, the last at $last, 本益 $pe, 買進/賣出/總量/五檔 $(field 買進)/$(field 賣出)/$(field 總量)/$(field 五檔) as stored; TAB and the typed code 6488 worked, the typed 326 opened nothing; ESC led back to 144; Z on 145 led to 台積電's sector, Z on 144 through the related warrants (155) to its warrant 030001; SPACE opened 2330's price-volume detail table ($rows rows) and ESC led back; 165 opened and led back, and showed 2330's $shown_ssb balance ticks as stored; TAB stepped the four panels; a linked tick screen followed another screen's cursor"
