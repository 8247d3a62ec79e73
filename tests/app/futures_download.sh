#!/usr/bin/env bash
# The index futures kind from the history download screen (code 115),
# headless against the test quote server that plays the session's last
# minutes fast and then serves today: with only 台指期貨 chosen, ENTER on
# 每日電傳 downloads today's futures files, converts them in the background
# and gives the TX near month's continuous series (month FF) today's bar.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 30
start_server "$server" --scenario tcp-realtime --start 13:20 --speed 20 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

today=$run_day
day=$run_ymd
series=$(find "$data" -ipath "*/his/day/future/94/0000/ff" | head -1)
[ -n "$series" ] || fail "mkhistory wrote no TX series"
before=$(stat -c %s "$series")
# First visit: 更改設定, then SPACE on 技術分析 (row 0) and on every chosen
# kind but 台指期貨 (row 5): rows 1-4, 6-15, 17 and 18.
rows=",SPACE"
for _ in $(seq 4); do rows="$rows,DOWN,SPACE"; done
rows="$rows,DOWN"
for _ in $(seq 10); do rows="$rows,DOWN,SPACE"; done
rows="$rows,DOWN,DOWN,SPACE,DOWN,SPACE"
start "ESC,H,DOWN,ENTER${rows},ESC"
wait_for 150 traced "★★☆☆進入電傳程序☆☆★★" || fail "H on the main function list did not open the download screen"
wait_for 150 grep -qF "at 13:30 (status" "$work/server.log" || fail "the server's session did not close"
stop "the settings"
start "ESC,H,ENTER"
wait_for 300 traced "轉檔正常結束，重畫畫面結束" || fail "the conversion did not end on the screen"
log
grep -qF "request code 139 days $today-$today" "$work/server.log" || fail "the server was not asked for today's index futures"
grep -qF "台指期貨轉檔日期[$day]" "$work/log" || fail "台指期貨 did not convert today"
after=$(stat -c %s "$series")
[ "$after" -eq $((before + 46)) ] || fail "the TX series did not gain today's bar ($before -> $after bytes)"
log_day=$(od -An -t d4 -N4 "$(find "$data" -ipath "*/his/twifd.log" | head -1)" | tr -d ' ')
[ "$log_day" = "$today" ] || fail "His\\TWIFD.log holds $log_day, not today ($today)"
stop "the download"
echo "futures download: today's ($today) index futures downloaded and converted from screen 115"
