#!/usr/bin/env bash
# Two screens side by side, headless, against the test quote server, with
# linkage on (IS_QuoControl=Y): screen 1 opens the day chart of 2330 (F8 on
# its third row), then the cursor of screen 0's quote main screen moves
# (DOWN, DOWN, UP): each row it stops on goes out on "連動機制#00" and the
# chart on screen 1, on the same channel, is built again on that stock
# (2317, 2330, 2317; a message sent while the chart is being built again
# finds no listener). In a third run the right mouse button opens the
# chart's screen menu; its frame is kept as PNG (copied to $TQ_SNAPSHOT_DIR
# when set).
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert

history_root --days 60 --minute-days 1
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data "IS_QuoControl=Y"

. "$(dirname "$0")/headless_program.sh"
# Both screens; a key "N:NAME" waits for screen N.
start2() {
  keep_trace
  rm -f "$work/trace" "$work/log" "$work/frames/screen0.png" "$work/frames/screen1.png"
  TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" \
    "$bin" --headless --monitors 800x600,800x600 --data "$data" --frame-dump "$work/frames" --keys "$1" >"$work/out" 2>&1 &
  program_pid=$!
}
# A first run takes the server's name tables, so that the second one's
# keys reach screens that show the stocks.
start2 ""
wait_for 90 opened 2 || fail "the quote main screens did not open"
stop "the first run"
# The menu run and the week run start from this state too (the linked run
# leaves its chart in the task state).
cp -r "$data" "$work/data_menu"
cp -r "$data" "$work/data_week"

# RIGHT goes to the chart's own loop: its listener is open before screen 0 moves.
start2 "1:DOWN,1:DOWN,1:F8,1:RIGHT,0:DOWN,0:DOWN,0:UP"
wait_for 90 traced "[Tek] 日線 IN 2330" || fail "F8 on screen 1 did not open the day chart of 2330"
followed() { log; grep -qF "[Tek] 日線 IN 2317" "$work/log" && grep -qF "]技術分析接收[技術分析,T" "$work/log"; }
wait_for 60 followed || fail "the chart did not follow the quote main screen's cursor to 2317"
sent=$(grep -cF "]技術分析接收[技術分析,T" "$work/log")
stop "the linked run"

data=$work/data_menu
start2 "1:DOWN,1:DOWN,1:F8,1:RIGHT,1:CODE:65503"
wait_for 90 traced "[Tek] 日線 IN 2330" || fail "F8 on screen 1 did not open the day chart of 2330 again"
# The screen menu over the chart: its green frame and yellow labels.
menu() {
  [ -e "$work/frames/screen1.png" ] && cp "$work/frames/screen1.png" "$work/menu.png" && convert "$work/menu.png" info: >/dev/null 2>&1 || return 1
  frame=$(convert "$work/menu.png" -crop 20x560+20+20 +repage -format %c histogram:info:- | awk 'index($0, "#00FF00") {n += $1} END {print n + 0}')
  labels=$(convert "$work/menu.png" -crop 300x500+30+20 +repage -format %c histogram:info:- | awk 'index($0, "#FFFF00") {n += $1} END {print n + 0}')
  [ "$frame" -ge 400 ] && [ "$labels" -ge 2000 ]
}
frame=0
labels=0
wait_for 60 menu || fail "no screen menu on screen 1 ($frame frame and $labels label pixels)"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/menu.png" "$TQ_SNAPSHOT_DIR/chart_screen_menu.png" || true
stop "the menu run"

# A_2 on screen 1's day chart: the week period goes into screen 1's own
# TEK.INI (TASK\02\), and screen 0's task keeps its own.
data=$work/data_week
start2 "1:DOWN,1:DOWN,1:F8,1:A_2"
week_passes() { log; [ "$(grep -cF "[Tek] 日線 2330 K線數[" "$work/log" || true)" -ge 2 ]; }
wait_for 90 week_passes || fail "F8 then A_2 on screen 1 did not show 2330's day chart twice"
stop "the week run"
tek2=$(find "$data" -ipath "$data/task/02/tek.ini" | head -n 1)
[ -n "$tek2" ] || fail "no TEK.INI in TASK\\02 after A_2 on screen 1: $(cd "$data" && find . -iname tek.ini | tr '\n' ' ')"
iconv -f CP950 -t UTF-8 -c "$tek2" | tr -d '\r' | grep -x "日線類別=1" >/dev/null || fail "TASK\\02\\TEK.INI does not hold 日線類別=1"
tek1=$(find "$data" -ipath "$data/task/01/tek.ini" | head -n 1)
if [ -n "$tek1" ] && iconv -f CP950 -t UTF-8 -c "$tek1" | tr -d '\r' | grep -qx "日線類別=1"; then
  fail "screen 0's TASK\\01\\TEK.INI took screen 1's week period"
fi
echo "chart linkage: the chart followed $sent cursor moves of the other screen; the screen menu shows $frame frame and $labels label pixels; screen 1's week period is kept in TASK\\02\\TEK.INI"
