#!/usr/bin/env bash
# Live alarms against the test quote server, headless: ALARM.SET holds one
# condition, "成交價高於" 10 on 2330 (below any price the server plays), in
# mode 0, and a popup time of 5 s. The alarm kernel starts with the program,
# the first trade of 2330 raises one popup "HH:MM:SS 台積電(2330) 即時警示" on
# the first screen (its frame kept as PNG, copied to $TQ_SNAPSHOT_DIR when
# set, its blue box checked), within the minute
# UserAlam\LOG\<today>.AM holds its row, and the later trades, which still
# hold, raise nothing more.
set -euo pipefail
bin=$1
server=$2
fixture=$3
work=$(mktemp -d)
fail() {
  echo "alarm popup: $1"
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | grep -E "Alarm|alarm|警示" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
needs convert sqlite3
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data
mkdir -p "$data/UserAlam"
cp "$fixture" "$data/UserAlam/ALARM.SET"
. "$(dirname "$0")/headless_program.sh"

# The popup's box is filled in blue below its two lines of text.
popup_shown() {
  keep_frame alarm-popup && [ "$(convert "$work/alarm-popup.png" -format '%[pixel:p{600,280}]' info: 2>/dev/null)" = "srgb(0,0,160)" ]
}
start ""
wait_for 120 traced "[Alarm] popup [" || fail "no alarm popup"
wait_for 4 popup_shown || fail "the popup is not on the first screen's frame"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/alarm-popup.png" "$TQ_SNAPSHOT_DIR/" || true
line=$(grep -F "[Alarm] popup [" "$work/log" | head -n 1)
echo "$line" | grep -E '\[Alarm\] popup \[[0-9]{2}:[0-9]{2}:[0-9]{2} 台積電\(2330\) 即時警示 +成交價高於\(10\)\]' >/dev/null ||
  fail "the popup is not 2330's: $line"

rows() {
  local f
  f=$(find "$data/UserAlam/LOG" -maxdepth 1 -name '*.AM' | head -n 1)
  [ -n "$f" ] && [ "$(sqlite3 "file:$f?mode=ro" "SELECT count(*) FROM Message WHERE StockId='2330'")" = "$1" ]
}
wait_for 90 rows 1 || fail "the day's message log has no row of 2330"
day=$(find "$data/UserAlam/LOG" -maxdepth 1 -name '*.AM' -printf '%f\n')
[[ "$day" =~ ^[0-9]{8}\.AM$ ]] || fail "the day file is named $day"
log
[ "$(grep -cF "[Alarm] popup [" "$work/log")" = 1 ] || fail "later trades that still hold raised more popups"
stop
echo "alarm popup: one popup for 2330 and one row in $day; the trades after it raised none"
