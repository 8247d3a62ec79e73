#!/usr/bin/env bash
# The right-button menu in a real window: on the market trend screen (F2 on
# the quote main screen) a right click opens its menu at the pointer; DOWN
# twice puts the cursor on the row "領先指標" (F2) and ENTER chooses it, which
# leads on to the market analysis screen 143 exactly as the key would. The
# menu is kept as PNG. Every wait is on something the program traces.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
fail() {
  echo "context menu window: $1"
  log
  [ -e "$work/log" ] && grep -av "CFileManager\|試撮合\|NewsMarquee" "$work/log" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
. "$(dirname "$0")/window_lib.sh"

start_server "$server" --scenario tcp-realtime --universe small --interval 20 --start 10:00 ||
  fail "the test server did not start"
program_data

# The first start takes the server's name table and is let go.
start headless
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop "the first start"

start window
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the window did not show the quote main screen"
wait_for 30 window_found || fail "no program window on $DISPLAY"
keys F2
wait_for 60 traced "[大盤走勢] IN 模式[0]" || fail "F2 did not open the market trend screen"
settle 2
xdotool mousemove --window "$window" 300 200 click 3
settle 2
shot context_menu
keys Down Down Return
wait_for 60 traced "[大盤走勢] OUT [143]" || fail "the right-button menu's row 領先指標 did not lead on to 143"
wait_for 60 traced "[大盤分析] IN" || fail "the menu's choice did not open the market analysis screen"
stop "the right-button menu"
echo "context menu window: a right click on the market trend screen opened its menu and its row led on to 143"
