#!/usr/bin/env bash
# The history download screen (code 115), headless against the test quote
# server that plays the session's last minutes fast and then serves today:
# ESC on the quote main screen, H (電傳作業) on the main function list, and
# ENTER on 每日電傳 with only 技術分析 chosen download today, convert it in
# the background, show "電傳轉檔完畢" and raise the kind's converted day to
# today; then F8 on 2330 shows today's bar from the history with the close
# and the volume the quote main screen showed at the close. The screen's
# frame is kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
ddeclient=$4
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

history_root --days 30
# From 13:20 at 20 times: the program is logged in through the day's last
# trades (the long/short power file is made of them) and the close.
start_server "$server" --scenario tcp-realtime --start 13:20 --speed 20 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

today=$run_day
# First visit: 更改設定, then SPACE on every chosen kind but 技術分析 (rows
# 1-15, 17 and 18; 個股選擇權 and the option rows start unchosen), ESC
# stores the choices; the program stays in real time until the close.
rows=""
for _ in $(seq 15); do rows="$rows,DOWN,SPACE"; done
rows="$rows,DOWN,DOWN,SPACE,DOWN,SPACE"
start "ESC,H,DOWN,ENTER${rows},ESC"
wait_for 150 traced "★★☆☆進入電傳程序☆☆★★" || fail "H on the main function list did not open the download screen"
wait_for 150 grep -qF "at 13:30 (status" "$work/server.log" || fail "the server's session did not close"
# 2330's last price and volume on the quote main screen at the close (the
# values behind its cells): the day the server played, which its download
# serves as today's bar.
# The session has closed at the server, but its last trades may still be on
# their way through a loaded program (a busy machine can hold it up for more
# than a second, a kernel's pass for several with packets queued): read until
# three reads over six seconds agree, each with every kernel's queue empty.
cells_settled() {
  "$ddeclient" --socket "$work/dde.sock" --count 2 2330 TRADE VOLUME >"$work/dde.out" 2>&1 || return 1
  if ! kernels_drained; then
    agreed=0
  elif cmp -s "$work/dde.out" "$work/dde.prev"; then
    agreed=$((agreed + 1))
    [ "$agreed" -ge 2 ] && return 0
  else
    agreed=0
  fi
  cp "$work/dde.out" "$work/dde.prev"
  sleep 3
  return 1
}
agreed=0
wait_for 60 cells_settled || fail "2330's cells did not read, or kept changing past the close: $(cat "$work/dde.out" 2>/dev/null)"
close=$(awk '$2 == "TRADE" {print $3}' "$work/dde.out" | tail -n 1)
volume=$(awk '$2 == "VOLUME" {print $3}' "$work/dde.out" | tail -n 1)
[ -n "$close" ] && [ -n "$volume" ] && [ "$volume" -gt 0 ] || fail "2330 had no close and volume at the close: $(cat "$work/dde.out")"
stop "the settings"
# The drop folder cvstrans: a lower-case name, a name that gives no day, an
# unknown file and a link to a file outside; the conversion run empties it
# without touching the outside file.
mkdir -p "$data/cvstrans" "$work/outside"
echo keep >"$work/outside/keep.DD5"
for f in 20240105.dd5 113-0105.DD5 README.TXT; do echo x >"$data/cvstrans/$f"; done
ln -s "$work/outside/keep.DD5" "$data/cvstrans/20240106.DD5"
# Past the close: ENTER on 每日電傳 with the stored choices.
start "ESC,H,ENTER"
wait_for 300 traced "轉檔正常結束，重畫畫面結束" || fail "the conversion did not end on the screen"
log
grep -qF "檢查cvstrans目錄" "$work/log" || fail "the conversion run did not walk the drop folder"
[ -z "$(ls -A "$data/cvstrans")" ] || fail "the drop folder was not emptied: $(ls -A "$data/cvstrans")"
[ "$(cat "$work/outside/keep.DD5")" = keep ] || fail "the drop folder's link was followed"
# The technical day's conversion rebuilt the dividend store from mkhistory's archives.
[ "$(stat -c %s "$data/HIS/MISC/DIV/Divcheck.LOG" 2>/dev/null)" = 36 ] || fail "the dividend store was not rebuilt"
grep -F "技術分析日期更新" "$work/log" | grep -qF "轉檔日=$today" ||
  fail "技術分析's converted day is not today ($today); its steps: $(grep -F "[技術分析]" "$work/log" | tail -n 20)"
grep -qF "request code 132 days $today-$today" "$work/server.log" || fail "the server was not asked for today"
wait_for 30 keep_frame history_download || fail "the frame of the download screen does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/history_download.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the download"

# Today's bar in 2330's day file: its close as the screen showed it.
"$mkhistory" --data "$data" --universe small --print 2330 --bars 1 >"$work/print.out" 2>&1 || fail "2330's day file did not read: $(cat "$work/print.out")"
read -r _ file_day _ _ _ file_close < <(grep "^day" "$work/print.out") || fail "2330's day file has no day: $(cat "$work/print.out")"
[ "$file_day" = "$run_ymd" ] || fail "2330's last day in its file is $file_day, not today"
[ "$file_close" = "$(awk -v c="$close" 'BEGIN { printf "%d", c * 100 + 0.5 }')" ] ||
  fail "2330's file closes today at $file_close (hundredths), the screen showed $close"
# F8 on 2330: the day chart's last bar is today's, at that close and volume.
start DOWN,DOWN,F8
wait_for 150 traced "[Tek] 日線 IN 2330" || fail "F8 on 2330 did not open its day chart"
settle 3
stop "the day chart"
log
line=$(grep -F "[Tek] 日線 2330 K線數[" "$work/log" | tail -n 1)
[ -n "$line" ] || fail "the day chart did not say its bars"
chart_close=$(sed 's/.*最後收盤\[\([^]]*\)\].*/\1/' <<<"$line")
chart_volume=$(sed 's/.*最後量\[\([^]]*\)\].*/\1/' <<<"$line")
awk -v a="$chart_close" -v b="$close" 'BEGIN { exit !(a - b < 0.005 && b - a < 0.005) }' ||
  fail "the day chart's last close is $chart_close, the screen showed $close: $line"
# The volume is the download's, the screen's at the close: the server sends
# the rounds under way at the close whole, so the day it serves is the day it
# played (a round left half sent had the screen a trade short of the file).
[ "$chart_volume" = "$volume" ] ||
  fail "the day chart's last volume is $chart_volume, the screen showed $volume: $line"
chart_day=$(sed 's/.*最後日期\[\([^]]*\)\].*/\1/' <<<"$line")
chart_live=$(sed 's/.*今日K線\[\([^]]*\)\].*/\1/' <<<"$line")
# The last bar is the history's (none after it): the converted day.
roc=$run_ymd
[ "$chart_day" = "$((${roc:0:4} - 1911))-${roc:4:4}" ] && [ "$chart_live" = 0 ] ||
  fail "the day chart's last bar is of $chart_day with $chart_live bars after the history, not today's from the history: $line"
echo "history download: today ($today) downloaded and converted from screen 115; 2330's bar $close x $volume on its day chart ($chart_day, $chart_live after the history)"
