#!/usr/bin/env bash
# The history news of a stock, headless against the test server's
# "tcp-realtime" scenario (a headline naming one of six stocks every few
# simulated minutes) and the histories of mkhistory: Alt+F11 on 2330 in the quote main
# screen lists the day's real-time items naming 2330 above its history, PGDN
# steps to the next stock of the list, ESC goes back to the quote main screen.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs sqlite3
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
history_root --days 30
program_data
[ -s "$data/HIS/NEWS/2/3/2330" ] || fail "mkhistory wrote no history news for 2330"
ls "$data/cvstrans/"*.BNS >/dev/null 2>&1 || fail "mkhistory wrote no news archive"
stored=$(sqlite3 "$data/HIS/NEWS/2/3/2330" 'SELECT count(*) FROM news')
. "$(dirname "$0")/headless_program.sh"

# A first start stores the day's headlines until one of 1020 names 2330.
start ""
rows() {
  local f n
  for f in "$data"/NEWS/??-??-??.N; do
    [ -e "$f" ] || continue
    n=$(sqlite3 "$f" "SELECT count(*) FROM RtNews WHERE iSourceType=1020 AND tStocks LIKE '%2330%'" || echo 0)
    [ "$n" -ge 1 ] && return 0
  done
  return 1
}
wait_for 240 rows || fail "no real-time item naming 2330 was stored"
stop "the news day"

# The keys reach the quote main screen of the second cycle: 台泥, 鴻海, 台積電.
start DOWN,DOWN,A_F11,PGDN,ESC
wait_for 150 traced "[C_HisNewsViewer] [2330] 即時[" || fail "Alt+F11 on 2330 did not open its history news"
line=$(grep -aF "[C_HisNewsViewer] [2330] 即時[" "$work/log" | head -n 1)
realtime=$(echo "$line" | sed -E 's/.*即時\[(-?[0-9]+)\].*/\1/')
total=$(echo "$line" | sed -E 's/.*共\[([0-9]+)\].*/\1/')
[ "$realtime" -ge 1 ] || fail "no real-time row of 2330 came first: $line"
[ "$total" = $((realtime + stored)) ] || fail "2330 lists $total rows, not $realtime real-time and $stored stored: $line"
next_stock() { log; grep -aF "[C_HisNewsViewer] [" "$work/log" | grep -vqF "[C_HisNewsViewer] [2330]"; }
wait_for 60 next_stock || fail "PGDN did not step to the next stock"
back() { log; [ "$(grep -acF "[C_Quote_Data]vInitial商品[" "$work/log")" -ge 3 ]; }
wait_for 60 back || fail "ESC did not go back to the quote main screen"
stop "the history news screen"
echo "stock_news: 2330 listed $realtime real-time rows above its $stored stored items, PGDN stepped on, ESC went back"
