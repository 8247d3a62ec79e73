#!/usr/bin/env bash
# The stock options kind from the history download screen (code 115),
# headless against the test quote server that plays the session's last
# minutes fast and then serves today, into a data root mkhistory prepared:
# with only 個股選擇權 chosen (the simulated index options' product code is
# one this kind converts), ENTER on 每日電傳 downloads today's ".OD3" and
# ".OM1": the played monthly series gain today's day bar, and the day file
# becomes CUR_OPT.DAT.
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

today=$(( $(date -u -d "$(date +%F)" +%s) / 86400 ))
day=$(date -u +%Y%m%d)
last_day() { od -An -t d2 -j $(( $(stat -c %s "$1") - 46 )) -N2 "$1" | tr -d ' '; }
# 更改設定, SPACE on every row 0-18: the chosen ones are dropped, 個股選擇權
# (row 16) is chosen; ESC stores the choices and goes back to the actions.
rows=",SPACE"
for _ in $(seq 18); do rows="$rows,DOWN,SPACE"; done
start "ESC,H,DOWN,ENTER${rows},ESC"
wait_for 150 traced "★★☆☆進入電傳程序☆☆★★" || fail "H on the main function list did not open the download screen"
wait_for 150 grep -qF "at 13:30 (status" "$work/server.log" || fail "the server's session did not close"
stop "the settings"
start "ESC,H,ENTER"
wait_for 300 traced "轉檔正常結束，重畫畫面結束" || fail "the conversion did not end on the screen"
log
grep -qE "request code 151 days [0-9]+-$today" "$work/server.log" || fail "the server was not asked for the option files up to today"
grep -qF "request code 132 " "$work/server.log" && fail "技術分析 was downloaded though not chosen"
n=0
while IFS= read -r f; do
  [ "$(last_day "$f")" = "$today" ] && n=$((n + 1))
done < <(find "$data" -ipath "*/his/day/option/*" -type f)
[ "$n" -gt 0 ] || fail "no option series' day file gained today's bar"
[ -n "$(find "$data" -iname "cur_opt.dat" | head -1)" ] || fail "the day file did not become CUR_OPT.DAT"
stop "the download"
echo "option download: $n option series gained today's ($today) bar from screen 115"
