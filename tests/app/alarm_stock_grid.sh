#!/usr/bin/env bash
# The alarm setup entry and the alarm-stock grid against the test quote
# server, headless. A first start has no UserAlam\ALARMUI.SET: G on the quote
# main screen opens the grid "警  示  股  設  定" (not the alarm manager);
# the typed code 2330 fills the first slot, 600 under " 成  交 " sets its
# 成交價高於 and ESC saves the grid (1G_ALARM.DAT and the basic group of
# ALARM.SET) and writes MODE 0. The next start's G opens the grid again,
# with the one commodity, on a narrow screen whose columns take three pages
# and on a wide one (whose larger font splits them too)
# (frames kept as PNG, copied to $TQ_SNAPSHOT_DIR when set). A last start
# opens the grid's right-button menu and takes 即時警示設定 (TAB): the grid
# saves and the alarm manager opens, and is recorded as the last editor.
set -euo pipefail
bin=$1
server=$2
dsdump=$3
work=$(mktemp -d)
fail() {
  echo "alarm stock grid: $1"
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | grep -E "Alarm|alarm|警示|keys" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
# The wide run is one 1280 px screen, not four part screens.
program_data ISAUTOSPLIT=N
. "$(dirname "$0")/headless_program.sh"

start "G,2,3,3,0,ENTER,RIGHT,RIGHT,RIGHT,6,0,0,ENTER,ESC"
wait_for 120 traced "[Alarm] 警  示  股  設  定 0 檔" || fail "G did not open the alarm-stock grid on a first start"
wait_for 120 traced "[Alarm] 警示股設定 1 檔存檔" || fail "ESC did not save the grid with its one commodity"
wait_for 60 traced "[Alarm] ALARMUI.SET MODE 0" || fail "leaving the grid did not record it as the last editor"
! traced "[Alarm] 即 時 警 示 群組[" || fail "a first start's G opened the alarm manager, not the grid"
stop "the first run"
[ -s "$data/UserAlam/1G_ALARM.DAT" ] || fail "no UserAlam/1G_ALARM.DAT was written"
"$dsdump" "$data/UserAlam/ALARM.SET" 2>&1 | grep -F 'DecCondID="成交價高於"' >/dev/null ||
  fail "ALARM.SET holds no 成交價高於 condition for the grid's threshold"

# The grid holds the screen still once it is drawn: the time is taken before
# the start, and any frame after it may be the grid's last.
grid_frame() {
  wait_for 30 fresh "$1" || fail "no frame of $2"
  settle 2
  wait_for 30 keep_frame "$2" || fail "the frame of $2 does not read"
  [ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/$2.png" "$TQ_SNAPSHOT_DIR/" || true
}
monitors=800x600
now=$(( $(date +%s) - 1 ))
start "G"
# 800 px of the 24-pixel font: 66 half-characters, columns 1-6, 7-13 and 14.
wait_for 120 traced "[Alarm] 警  示  股  設  定 1 檔, 欄頁 6/13" || fail "G after the grid did not open the grid again"
grid_frame "$now" alarm-stock-grid-narrow
! traced "[Alarm] 即 時 警 示 群組[" || fail "G opened the alarm manager, not the grid used last"
stop "the second run"

monitors=1280x1024
now=$(( $(date +%s) - 1 ))
start "G"
wait_for 120 traced "[Alarm] 警  示  股  設  定 1 檔, 欄頁 " || fail "G did not open the grid on the wide screen"
grid_frame "$now" alarm-stock-grid-wide
stop "the third run"

# The right mouse button's menu: its TAB item (即時警示設定) leaves the grid,
# saved, for the alarm manager, which ESC leaves as the last editor.
monitors=800x600
start "G,CODE:65503,TAB,ESC"
wait_for 120 traced "[Alarm] 即 時 警 示 群組[" || fail "the grid menu's 即時警示設定 did not open the alarm manager"
wait_for 60 traced "[Alarm] ALARMUI.SET MODE 1" || fail "leaving the alarm manager did not record it as the last editor"
traced "[Alarm] 警示股設定 1 檔存檔" || fail "the grid left by its menu did not save its one commodity"
stop "the fourth run"
echo "alarm stock grid: G, 2330 with 成交價高於 600 saved; the next G opened the grid, on three column pages at 800 px; its menu's 即時警示設定 went on to the alarm manager"
