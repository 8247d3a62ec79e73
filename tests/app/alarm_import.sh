#!/usr/bin/env bash
# The old alarm thresholds imported at the start of an upgraded
# installation, headless: a data root that has run once (so it holds the
# name tables an old installation has) gets SYSTEM\ALARM3.DAT, whose
# "ALARM_TABLE" gives 2330 "Trade1" 1000 (10.00, below any price the server
# plays) and a row "0000" that is skipped. The next start writes
# UserAlam\ALARM.SET with the one group "警示股設定" of type "基本群組"
# holding "成交價高於" 10 on 2330, continuous, and the first trade of 2330
# raises its popup. The first start (without ALARM3.DAT) writes only the
# three system groups.
set -euo pipefail
bin=$1
server=$2
fixture=$3
dsdump=$4
work=$(mktemp -d)
fail() {
  echo "alarm import: $1"
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | grep -E "Alarm|alarm|警示" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品" || fail "the first start did not reach the quote main screen"
wait_for 60 traced "[Alarm] settings saved [即時警示設定檔更新中...]: ok" || fail "the first start did not save the system groups"
stop
# A first start without ALARM3.DAT imports nothing: ALARM.SET holds only the
# three system groups, switched off.
listing=$("$dsdump" "$data/UserAlam/ALARM.SET" 2>&1 || true)
for want in 'Name="黃金股設定"' 'Name="瀾湧指標設定"' 'Name="機器人黃金即時"'; do
  echo "$listing" | grep -F "$want" >/dev/null || fail "the first start's ALARM.SET lacks $want"
done
echo "$listing" | grep -F 'Name="警示股設定"' >/dev/null && fail "a start without ALARM3.DAT imported a group"
# An old installation has no ALARM.SET: it only had the thresholds.
rm "$data/UserAlam/ALARM.SET"
mkdir -p "$data/SYSTEM"
cp "$fixture" "$data/SYSTEM/ALARM3.DAT"
start ""
wait_for 60 test -s "$data/UserAlam/ALARM.SET" || fail "no ALARM.SET was written"
wait_for 120 traced "[Alarm] popup [" || fail "no alarm popup"
line=$(grep -F "[Alarm] popup [" "$work/log" | head -n 1)
echo "$line" | grep -E '\[Alarm\] popup \[[0-9]{2}:[0-9]{2}:[0-9]{2} 台積電\(2330\) 警示股設定 +成交價高於\(10\)\]' >/dev/null ||
  fail "the popup is not 2330's: $line"
stop
listing=$("$dsdump" "$data/UserAlam/ALARM.SET" 2>&1 || true)
for want in 'Name="警示股設定"' 'Type="基本群組"' 'DecCondID="成交價高於"' 'StockID="02330,"' 'ActionMode="1"'; do
  echo "$listing" | grep -F "$want" >/dev/null || fail "ALARM.SET lacks $want"
done
echo "alarm import: ALARM3.DAT became the group 警示股設定 and 2330's popup showed"
