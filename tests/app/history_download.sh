#!/usr/bin/env bash
# The history download screen (code 115), headless against the test quote
# server that plays the session's last minutes fast and then serves today:
# ESC on the quote main screen, H (電傳作業) on the main function list, and
# ENTER on 每日電傳 with only 技術分析 chosen download today, convert it in
# the background, show "電傳轉檔完畢" and raise the kind's converted day to
# today. The screen's frame is kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 30
# From 13:20 at 20 times: the program is logged in through the day's last
# trades (the long/short power file is made of them) and the close.
start_server "$server" --scenario tcp-realtime --start 13:20 --speed 20 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

today=$(( $(date -u -d "$(date +%F)" +%s) / 86400 ))
# First visit: 更改設定, then SPACE on every chosen kind but 技術分析 (rows
# 1-15, 17 and 18; 個股選擇權 and the option rows start unchosen), ESC
# stores the choices; the program stays in real time until the close.
rows=""
for _ in $(seq 15); do rows="$rows,DOWN,SPACE"; done
rows="$rows,DOWN,DOWN,SPACE,DOWN,SPACE"
start "ESC,H,DOWN,ENTER${rows},ESC"
wait_for 150 traced "★★☆☆進入電傳程序☆☆★★" || fail "H on the main function list did not open the download screen"
wait_for 150 grep -qF "at 13:30 (status" "$work/server.log" || fail "the server's session did not close"
stop "the settings"
# Past the close: ENTER on 每日電傳 with the stored choices.
start "ESC,H,ENTER"
wait_for 300 traced "轉檔正常結束，重畫畫面結束" || fail "the conversion did not end on the screen"
log
grep -F "技術分析日期更新" "$work/log" | grep -qF "轉檔日=$today" || fail "技術分析's converted day is not today ($today)"
grep -qF "request code 132 days $today-$today" "$work/server.log" || fail "the server was not asked for today"
wait_for 30 keep_frame history_download || fail "the frame of the download screen does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/history_download.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the download"
echo "history download: today ($today) downloaded and converted from screen 115"
