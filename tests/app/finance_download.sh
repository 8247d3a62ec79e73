#!/usr/bin/env bash
# The international finance kind from the history download screen (code
# 115), headless against the test quote server that plays the session's
# last minutes fast and then serves today, into a data root mkhistory
# prepared: with only 國際金融 chosen, ENTER on 每日電傳 downloads the day's
# ".fd1"/".fm1" and ".fd2"/".fm2" of the finance contracts the server plays
# (the spot yen, gold, crude, the dollar index): their futures day files
# gain today's bar and their 1-minute files today's minutes, and the kind
# stores the day in His\gftrans.log.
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
. "$(dirname "$0")/download_today.sh"

today=$run_day
# 更改設定, SPACE drops every chosen row but 國際金融 (row 18); 個股選擇權
# (row 16) is not chosen; ESC stores the choices and goes back to the actions.
rows=",SPACE"
for _ in $(seq 15); do rows="$rows,DOWN,SPACE"; done
rows="$rows,DOWN,DOWN,SPACE"
choose_then_download "$rows"
wait_for 300 traced "[國際金融]轉檔完畢" || fail "the international finance conversion did not end"
log
grep -qE "request code 145 days [0-9]+-$today" "$work/server.log" || fail "the server was not asked for the finance files up to today"
grep -qF "request code 132 " "$work/server.log" && fail "技術分析 was downloaded though not chosen"
grep -qF "[國際金融][中間檔案]" "$work/log" && fail "a finance file was damaged or missing: $(grep -F "[國際金融][中間檔案]" "$work/log" | head -n 3)"
n=0
while IFS= read -r f; do
  [ "$(last_day "$f")" = "$today" ] && n=$((n + 1))
done < <(find "$data" -ipath "*/his/day/future/89/*" -type f -newer "$work/before")
[ "$n" -ge 4 ] || fail "only $n finance contracts' day files gained today's bar"
m=$(find "$data" -ipath "*/his/min1/future/89/*" -type f -newer "$work/before" | wc -l)
[ "$m" -ge 1 ] || fail "no finance contract's 1-minute file was written"
[ -n "$(find "$data" -maxdepth 2 -ipath "*/his/gftrans.log" -newer "$work/before")" ] ||
  fail "the kind stored no converted day in His\\gftrans.log"
stop "the download"
echo "finance download: $n finance contracts gained today's ($today) bar and $m their minutes from screen 115"
