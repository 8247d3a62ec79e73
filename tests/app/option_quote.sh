#!/usr/bin/env bash
# The option quotation screen (code 431), headless against the test quote
# server: Alt+L on the quote main screen opens the option product picker,
# DOWN and ENTER choose the first series of the index options and screen 431
# shows its strike table from the server's option records, with the implied
# volatilities of calls and puts (the window's column group of QUOTITLE.INI
# names them); ESC leads back to the quote main screen. The table's frame is kept as PNG (copied to
# $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert
# From 10:00 the login's snapshot has the index futures' and the series'
# trades, so the implied volatilities can be worked out at the first drawing.
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
# The option columns: 買權, 買進1C, 賣出1C, 總量C, 隱含C, 履約價, 賣權, 買進1P,
# 賣出1P, 總量P, 隱含P.
mkdir -p "$data/SYSTEM"
printf '[OPT]\r\nUsingItem=1\r\nItem1=11 1 4 6 18 28 0 29 32 34 46 56\r\n' >"$data/SYSTEM/QUOTITLE.INI"

. "$(dirname "$0")/headless_program.sh"
kept() { keep_frame option_quote; }
rows() { log; grep -E "\[選擇權報價\]序列.*履約價\[[1-9][0-9]*\]列" "$work/log" >/dev/null; }

# Alt+L, the first series, and the screen stays open for a picture.
start A_L,DOWN,ENTER
wait_for 150 traced "[iOptionQuotation] IN" || fail "Alt+L did not open the option screen"
wait_for 30 rows || fail "the option screen built no strike row"
traced "[選擇權商品選單]Key[" || fail "the picker did not say its choice"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the option screen"
# A frame whose strike rows are drawn and whose 隱含C and 隱含P columns hold
# digits (once the series and the index futures have traded).
# (white digits: above the grey of a cell's change mark)
lit() { convert "$work/option_quote.png" -crop "$1" +repage -threshold "${2:-10}%" -format "%[fx:mean]" info: 2>/dev/null; }
filled() {
  kept || return 1
  local rows ivc ivp
  rows=$(lit 780x80+10+80) && ivc=$(lit 50x120+245+80 70) && ivp=$(lit 50x120+608+80 70) || return 1
  echo "rows $rows, 隱含C $ivc, 隱含P $ivp" >"$work/lit"
  awk -v r="$rows" -v a="$ivc" -v b="$ivp" 'BEGIN { exit !(r > 0.01 && a > 0.01 && b > 0.01) }'
}
wait_for 60 filled || fail "the strike table or its implied volatilities stay blank ($(cat "$work/lit" 2>/dev/null))"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/option_quote.png" "$TQ_SNAPSHOT_DIR/" || true
stop

# ESC leads back to the quote main screen (the saved quote type is no
# longer the option screen's).
start A_L,DOWN,ENTER,ESC
wait_for 120 traced "[iOptionQuotation] OUT" || fail "ESC did not leave the option screen"
at_least() { log; [ "$(grep -cF -- "$1" "$work/log" || true)" -ge "$2" ]; }
wait_for 60 at_least "[iQuoteMain] IN" 2 || fail "ESC did not lead back to the quote main screen"
stop
echo "option quote: ok"
