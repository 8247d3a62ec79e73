#!/usr/bin/env bash
# The advisor picks page and the hot-stock page against the test quote
# server, headless. The server pushes TECHPF (one advisor, id 0123) and its
# pick file NEWS\0123.Q01 at login. Alt+N on the quote main screen lists the
# three user lists and the advisor; choosing it opens screen 475 with the
# six picks live (frame kept as PNG, copied to $TQ_SNAPSHOT_DIR when set);
# ENTER hands the cursor stock to the tick screen 145. F4 goes back to the
# listed grid, M opens the hot-stock settings (frame kept), and turning the
# function on with the top 9 of volume and rise boxes the hot stocks.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
fail() {
  echo "advisor_picks: $1"
  [ -e "$work/log" ] && grep -v pNewItem "$work/log" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"
snap() {
  local now=$1 name=$2
  wait_for 30 fresh "$now" || fail "no frame of $name"
  settle 1
  cp "$work/frames/screen0.png" "$work/$name.png" || fail "the frame of $name does not read"
  [ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/$name.png" "$TQ_SNAPSHOT_DIR/$name.png" || true
}

# The first start restarts on the server's name table: later runs reuse it.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop
[ -e "$data/TECHPF" ] || fail "the pushed TECHPF did not reach the data folder"
[ -e "$data/NEWS/0123.Q01" ] || fail "the pushed NEWS\\0123.Q01 did not reach the data folder"

start "A_N,DOWN,DOWN,DOWN,ENTER"
wait_for 60 traced "[bChangePicksSource] 選擇 0123  投顧A 強勢股 精選股" || fail "Alt+N did not offer the pushed advisor"
wait_for 60 traced "[iAdvisorPicks] 0123  投顧A 強勢股 精選股 6 筆" || fail "screen 475 did not list the advisor's six picks"
now=$(date +%s)
settle 3
snap "$now" advisor-picks
stop

# The window keeps quote type 19: the quote main screen sends it on to 475.
start "ENTER"
wait_for 60 traced "[iAdvisorPicks] 游標股票 " || fail "ENTER did not hand the cursor stock on"
wait_for 60 traced "[RT_Tick] IN" || fail "the tick screen did not follow"
stop

# The form and the box hold the screen still once drawn: any frame of the run
# (start removes the old one) shows them, so the time is taken before it.
now=$(( $(date +%s) - 1 ))
start "F4,M"
wait_for 60 traced "[T_HotStockSettings] 熱門股功能設定" || fail "M did not open the hot-stock settings"
snap "$now" hot-stock-settings
stop

# Condition 1 volume, condition 2 rise, the top 9 of each (all four listed
# stocks of the small universe, so both lists hold them), TAB on to the last
# field, the function on.
now=$(( $(date +%s) - 1 ))
start "M,TAB,9,TAB,TAB,9,TAB,TAB,TAB,TAB,TAB,RIGHT,ENTER"
wait_for 60 traced "[T_HotStockSettings] 熱門股設定 功能[1]" || fail "the settings form did not turn the function on"
wait_for 90 traced "[C_HotStockPage] 找到熱門股" || fail "the hot-stock page found no stock in both top lists"
snap "$now" hot-stock-box
stop
find "$data" -name rt_sort.dat | grep . >/dev/null || fail "no rt_sort.dat was written"
echo "advisor_picks: Alt+N chose the server's advisor, 475 listed its picks and ENTER handed a stock to 145; M set the hot-stock page, which boxed the hot stocks"
