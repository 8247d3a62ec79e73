#!/usr/bin/env bash
# The spread quote list (code 476), headless against the test quote server:
# Ctrl+F9 on the quote main screen opens it with the spread kernel's three
# spreads (TAIEX near/next and near/far, the mini's near/next) and their
# signed prices; ENTER on the third row opens the spread tick chart 477
# with that spread. The list's frame is kept as PNG (copied to
# $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert
# From 10:00 the login's snapshot has the legs' and the spreads' trades.
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"
kept() { keep_frame spread_quote; }
# The list is built again whenever the kernel's count changes: wait for a
# visit that found all three.
three() { log; grep -F "[價差報價]價差商品[3]筆" "$work/log" >/dev/null; }

start C_F9
wait_for 150 traced "[iSpreadQuoteList] IN" || fail "Ctrl+F9 did not open the spread list"
wait_for 60 three || fail "the spread list did not find the server's three spreads"
# A frame whose rows hold text in the price columns (red or cyan digits),
# looked at until the snapshot's trades have been drawn.
lit() { convert "$work/spread_quote.png" -crop "$1" +repage -threshold "${2:-10}%" -format "%[fx:mean]" info: 2>/dev/null; }
filled() {
  kept || return 1
  local names prices
  names=$(lit 300x60+6+30) && prices=$(lit 300x60+300+30) || return 1
  echo "names $names, prices $prices" >"$work/lit"
  awk -v n="$names" -v p="$prices" 'BEGIN { exit !(n > 0.01 && p > 0.01) }'
}
wait_for 60 filled || fail "the spread rows stay blank ($(cat "$work/lit" 2>/dev/null))"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/spread_quote.png" "$TQ_SNAPSHOT_DIR/" || true
stop

# ENTER on the third row: the tick chart of that spread opens.
start C_F9,DOWN,DOWN,ENTER
wait_for 150 traced "[iSpreadQuoteList] IN" || fail "Ctrl+F9 did not open the spread list"
wait_for 120 traced "[價差報價]第3列[" || fail "ENTER did not take the third row"
wait_for 60 traced "[iSpreadTickChart] IN" || fail "ENTER did not open the spread tick chart"
stop
echo "spread quote: ok"
