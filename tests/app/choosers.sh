#!/usr/bin/env bash
# The choosers of the quote main screen (code 144), headless against the
# test quote server's full universe (its industries are the sectors): C_E
# opens the sector menu and its second item becomes the active block's
# sector (quote type 6, the screen rebuilt with the sector's stocks); '?'
# opens the choose-one-stock window, "2330" and ENTER make 2330 the current
# commodity and lead to the tick screen (145). The open menu and window are
# kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert
start_server "$server" --scenario tcp-realtime --universe full --start 10:00 || fail "the test server did not start"
program_data

# The menu or window is open since $t0: a frame presented two seconds later
# shows it, and so does the last frame when none came for two seconds.
settled() {
  local f="$work/frames/screen0.png"
  [ -e "$f" ] || return 1
  local m
  m=$(stat -c %Y "$f")
  [ "$m" -ge $((t0 + 2)) ] || [ $(($(date +%s) - m)) -ge 2 ]
}

# start KEYS: the program with a key script, in the background.
. "$(dirname "$0")/headless_program.sh"
# snapshot NAME: the frame presented while the menu or window waits for a key, as NAME.png.
snapshot() {
  t0=$(date +%s)
  wait_for 30 settled || fail "no frame of the $1"
  # A frame being written is not a whole PNG yet: copy until one reads.
  kept() { cp "$work/frames/screen0.png" "$work/$1.png" && convert "$work/$1.png" info: >/dev/null 2>&1; }
  wait_for 30 kept "$1" || fail "the frame of the $1 does not read"
  [ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/$1.png" "$TQ_SNAPSHOT_DIR/" || true
}

# The first start restarts on the server's name table: later runs have it at once.
start ""
wait_for 120 opened 1 || fail "the quote main screen did not open"
wait_for 60 traced "iReadX_StockName[1]" || fail "no stock name table"
stop "the first start"

start "C_E"
wait_for 120 traced "[iChooseKind] 類股選單" || fail "C_E opened no sector menu"
grep -F "[iChooseKind] 無類股可選" "$work/log" && fail "the sector menu is empty"
snapshot sector_menu
stop "the sector menu"

start "?"
wait_for 120 traced "[iChooseOneStock] 選股視窗" || fail "? opened no stock window"
snapshot stock_chooser
stop "the stock window"

# The second menu item becomes the active block's sector; then '?' and 2330.
start "C_E,2,ENTER,?,TEXT:2330,ENTER"
wait_for 120 traced "[C_Quote_Main] C_E 類股選擇[1] 列[" || fail "the second item was not taken as a sector"
wait_for 60 opened 2 || fail "C_E did not rebuild the quote main screen"
wait_for 120 traced "[C_Quote_Main] '?' 選股 2330 -> 145" || fail "2330 was not chosen"
stop "C_E and ?"
# The sector block (the second visit's first row load) listed the sector's stocks.
awk '/\[iQuoteMain\] IN/ { n++ } n == 2 && /vInitial商品\[/ { print; exit }' "$work/log" | grep "vInitial商品\[[1-9]" >/dev/null ||
  fail "the sector block listed no stock"
if grep -qF "未知盤別" "$work/log"; then fail "C_E fell back to the listed block"; fi
echo "choosers: C_E chose a sector, '?' chose 2330 for the tick screen"
