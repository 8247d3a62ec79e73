#!/usr/bin/env bash
# The international index kind from the history download screen (code 115),
# headless against the test quote server past the close, into a data root
# mkhistory prepared: ESC, H and ENTER on 每日電傳 with only 國際指數 chosen
# download the days' ".FFA" and ".FFI" and convert them: DJI's and TWD's
# float day files gain today's bar (the bars the server played), and the
# kind stores today as its converted day.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 30
# The session's last minutes fast: the world indexes' ticks of those minutes
# are today's minute bars of the files the server gives past the close.
start_server "$server" --scenario tcp-realtime --start 13:20 --speed 20 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"
. "$(dirname "$0")/download_today.sh"

today=$run_day
dji=$(find "$data" -ipath "*/his/day/0630/dji" | head -1)
twd=$(find "$data" -ipath "*/his/day/0400/twd" | head -1)
[ -n "$dji" ] && [ -n "$twd" ] || fail "mkhistory wrote no float day files of DJI and TWD"
dji_before=$(stat -c %s "$dji")
dji1=$(find "$data" -ipath "*/his/min1/0630/dji" | head -1)
dji5=$(find "$data" -ipath "*/his/min5/0630/dji" | head -1)
[ -n "$dji1" ] && [ -n "$dji5" ] || fail "mkhistory wrote no minute files of DJI"
dji1_before=$(stat -c %s "$dji1")
dji5_before=$(stat -c %s "$dji5")
[ "$(last_day "$dji")" -lt "$today" ] || fail "DJI's history already holds today"
# 更改設定, SPACE drops every chosen row (0-6, 8-15, 17 and 18) but
# 國際指數 (row 7); ESC stores the choices; once the server's session has
# closed, ESC, H and ENTER run 每日電傳.
rows=",SPACE"
for _ in $(seq 6); do rows="$rows,DOWN,SPACE"; done
rows="$rows,DOWN"
for _ in $(seq 8); do rows="$rows,DOWN,SPACE"; done
rows="$rows,DOWN,DOWN,SPACE,DOWN,SPACE"
choose_then_download "$rows"
wait_for 300 traced "[國際指數]轉檔完畢" || fail "the international index conversion did not end"
log
grep -qE "request code 150 days [0-9]+-$today" "$work/server.log" || fail "the server was not asked for the international index files up to today"
grep -qF "request code 132 " "$work/server.log" && fail "技術分析 was downloaded though not chosen"
grep -qF "國際指數國際指數轉檔程式未提供" "$work/log" && fail "the kind still has no converter"
[ "$(last_day "$dji")" = "$today" ] || fail "DJI's newest bar is day $(last_day "$dji"), not today ($today)"
[ "$(last_day "$twd")" = "$today" ] || fail "TWD's newest bar is day $(last_day "$twd"), not today ($today)"
[ "$(stat -c %s "$dji")" -eq $((dji_before + 46)) ] || fail "DJI's day file did not gain exactly one bar"
# The day is stored; the kind's next reading of its range writes the
# smaller of it and YDX's last day back, and the server plays no YDX.
grep -qF "[國際指數]設定日期[$run_ymd]" "$work/log" || fail "the kind did not store today as its converted day"
# The minutes the server played today reach DJI's 1- and 5-minute files.
[ "$(stat -c %s "$dji1")" -gt "$dji1_before" ] || fail "DJI's 1-minute file gained no minute of today"
[ "$(stat -c %s "$dji5")" -gt "$dji5_before" ] || fail "DJI's 5-minute file gained no bar of today"
stop "the download"

# The international indices screen (Alt+F7): F8 leads to the day chart of
# the box under the cursor once the window's quote type is the international
# list, which the first F8 sets; after a restart DOWN, RIGHT and F8 open the
# day chart of DJI (the seventh box), which ends on today's bar.
start "A_F7,F8"
wait_for 150 traced "[Tek] 日線 IN" || fail "F8 on the international indices screen did not open a day chart"
stop "the first day chart"
start "A_F7,DOWN,RIGHT,F8"
wait_for 150 traced "[Tek] 日線 IN DJI" || fail "DOWN, RIGHT and F8 on the international indices screen did not open DJI's day chart"
settle 3
stop "DJI's day chart"
log
line=$(grep -F "[Tek] 日線 DJI K線數[" "$work/log" | tail -n 1)
[ -n "$line" ] || fail "the day chart did not say its bars"
chart_code=$(sed 's/.*\[Tek\] 日線 \([^ ]*\) K線數.*/\1/' <<<"$line")
chart_day=$(sed 's/.*最後日期\[\([^]]*\)\].*/\1/' <<<"$line")
roc=$run_ymd
[ "$chart_day" = "$((${roc:0:4} - 1911))-${roc:4:4}" ] || fail "the day chart of $chart_code ends on $chart_day, not today: $line"
echo "international index download: DJI and TWD gained today's ($today) bar and DJI today's minutes from screen 115; the day chart of $chart_code ends on $chart_day"
