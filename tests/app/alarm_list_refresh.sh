#!/usr/bin/env bash
# A self-select list that an alarm condition watches, saved in its editor,
# headless against the test quote server: ALARM.SET holds (beside the system
# groups of the first start) "成交價高於" 100000 on "3自選股3" (USERST2.DAT,
# holding 1101); F10, '3' and ENTER open the editor on that list, 2330 typed
# and ENTER add it, ESC saves. The save dialog then shows "自選股重整中...",
# and ALARM.SET's condition watches both stocks.
set -euo pipefail
bin=$1
server=$2
mklistfile=$3
mkalarmset=$4
dsdump=$5
work=$(mktemp -d)
fail() {
  echo "alarm list refresh: $1"
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | grep -E "Alarm|C_UserSetDialog|重整" | tail -n 30
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
. "$(dirname "$0")/quote_screen_runs.sh"

first_start
"$mklistfile" "$data" "USERST2.DAT=0:1101" || fail "the list file was not written"
"$mkalarmset" "$data" "自選股警示" "成交價高於" 100000 "3自選股3" || fail "the alarm settings were not written"
watched() { "$dsdump" "$data/UserAlam/ALARM.SET" 2>&1 | grep -F 'DecCondID="成交價高於"' | grep -o 'KeyID="[^"]*"' || true; }

run "F10,3,ENTER,TEXT:2330,ENTER,ESC"
wait_for 120 traced "[C_UserSetDialog] saved USERST2.DAT 2" || fail "ENTER and ESC did not save the list with two stocks"
wait_for 60 traced "[Alarm] settings saved [自選股重整中...]: ok" || fail "the list save did not save the alarm settings with 自選股重整中..."
stop "the save"
keys=$(watched)
[ "$(printf '%s' "$keys" | tr -cd , | wc -c)" = 2 ] || fail "the condition does not watch two stocks: $keys"
echo "alarm list refresh: the list save showed 自選股重整中... and the condition watches $keys"
