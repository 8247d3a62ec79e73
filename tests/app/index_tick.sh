#!/usr/bin/env bash
# The index tick chart screens against the test quote server, headless: on
# the quote main screen A_F5 shows the index block, whose first row is the
# weighted index (1000), and ENTER opens its tick screen 145, which hands the
# index on to 542; the screen
# waits for the server's index ticks (back-fill and pushes) and says, when it
# closes, how many it shows and the last price. L steps the lower panel,
# LEFT moves the cursor and ESC leads back to the quote main screen. The
# typed symbol of a world index (.DJI, listed by the server's Mapping.TBL)
# opens 492 with that index's ticks. SPACE on each opens its tick list (543,
# 493), which waits for its rows and says, when it closes, how many it
# lists. The frames are kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
# shown NAME CODE: the ticks and the last price NAME said for CODE when it
# closed ("ticks last"), or nothing.
shown() {
  log
  grep -F "[$1] $2 走勢筆數[" "$work/log" | tail -n 1 | sed 's/.*走勢筆數\[\([0-9]*\)\] 成交\[\([0-9-]*\)\].*/\1 \2/'
}

# The first start restarts its cycle on the server's name table.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

start "A_F5,ENTER"
wait_for 60 traced "[iIndexTickScreen] IN" || fail "A_F5 (the index block) and ENTER on its first row did not open the index tick screen 542"
wait_for 120 traced "[iIndexTickScreen] 1000 走勢資料到達[" || fail "542 got no tick of the weighted index"
traced "[iIndexTickScreen] OUT" && fail "542 left by itself"
snapshot index_tick
stop
read -r ticks last <<<"$(shown iIndexTickScreen 1000)"
[ "${ticks:-0}" -gt 0 ] && [ "${last:-0}" -gt 0 ] || fail "542 shows ${ticks:-no} ticks of 1000, last ${last:-none}"

start "A_F5,ENTER,L,LEFT,LEFT,ESC"
wait_for 90 traced "[iIndexTickScreen] OUT" || fail "ESC did not leave 542"
wait_for 60 opened 2 || fail "ESC on 542 did not lead back to the quote main screen"
stop

start "TEXT:.DJI,ENTER"
wait_for 60 traced "[iNationalTickScreen] IN" || fail "the typed symbol .DJI did not open the world index tick screen 492"
wait_for 120 traced "[iNationalTickScreen] DJI 走勢資料到達[" || fail "492 got no tick of DJI"
traced "[iNationalTickScreen] OUT" && fail "492 left by itself"
snapshot intl_index_tick
stop
read -r ticks last <<<"$(shown iNationalTickScreen DJI)"
[ "${ticks:-0}" -gt 0 ] && [ "${last:-0}" -gt 0 ] || fail "492 shows ${ticks:-no} ticks of DJI, last ${last:-none}"
# rows NAME CODE: the rows NAME said it listed for CODE when it closed.
rows() {
  log
  grep -F "[$1] $2 明細筆數[" "$work/log" | tail -n 1 | sed 's/.*明細筆數\[\([0-9]*\)\].*/\1/'
}

start "A_F5,ENTER,SPACE"
wait_for 90 traced "[iIndexTickList] IN" || fail "SPACE on 542 did not open the index tick list 543"
wait_for 120 traced "[iIndexTickList] 1000 明細資料到達[" || fail "543 lists no tick of the weighted index"
traced "[iIndexTickList] OUT" && fail "543 left by itself"
snapshot index_tick_list
stop
[ "$(rows iIndexTickList 1000)" -gt 0 ] || fail "543 did not say its rows"

start "TEXT:.DJI,ENTER,SPACE"
wait_for 90 traced "[iIntlIndexTickDetail] IN" || fail "SPACE on 492 did not open the world index tick list 493"
wait_for 120 traced "[iIntlIndexTickDetail] DJI 明細資料到達[" || fail "493 lists no tick of DJI"
traced "[iIntlIndexTickDetail] OUT" && fail "493 left by itself"
snapshot intl_index_tick_list
stop
[ "$(rows iIntlIndexTickDetail DJI)" -gt 0 ] || fail "493 did not say its rows"

# PAGEDOWN and PAGEUP on 542 step through the listed sectors in the order
# of the server's kind file (SKINDIDX.XML, its STKTYPE market): the weighted
# index is its first, the next two follow, and PAGEUP steps back.
start "A_F5,ENTER,WAIT:4000,PGDN,WAIT:3000,PGDN,WAIT:3000,PGUP,WAIT:3000"
kinds=$(find "$data" -maxdepth 2 -iname SKINDIDX.XML | head -n 1)
[ -n "$kinds" ] || fail "no SKINDIDX.XML in the data folder"
read -r second third <<<"$(tr -d '\r' <"$kinds" | awk '
  /ETYPE="/ { on = index($0, "ETYPE=\"STKTYPE\"") > 0 }
  on && /<KINDID / { match($0, / P="[^"]*"/); p[++n] = substr($0, RSTART + 4, RLENGTH - 5) }
  END { print p[2], p[3] }')"
[ -n "$third" ] || fail "the kind file lists fewer than three listed sectors"
paged() { log; [ "$(grep -oE '\[iIndexTickScreen\] [^ ]+ 走勢資料到達' "$work/log" | awk '{ print $2 }' | uniq | tr '\n' ' ')" = "1000 $second $third $second " ]; }
wait_for 60 paged || fail "PAGEDOWN, PAGEDOWN, PAGEUP on 542 showed $(grep -oE '\[iIndexTickScreen\] [^ ]+ 走勢資料到達' "$work/log" | awk '{ print $2 }' | uniq | tr '\n' ' '), not 1000 $second $third $second"
stop

start "A_F5,ENTER,SPACE,ESC"
wait_for 90 traced "[iIndexTickList] OUT" || fail "ESC did not leave 543"
back() { log; [ "$(grep -cF "[iIndexTickScreen] IN" "$work/log")" -ge 2 ]; }
wait_for 60 back || fail "ESC on 543 did not lead back to 542"
stop
echo "index tick: ENTER on 1000 of the index block opens 542 with the weighted index's ticks, ESC leads back, PAGEDOWN/PAGEUP step through the listed sectors; .DJI opens 492 with its ticks; SPACE opens their tick lists 543 and 493 with rows"
