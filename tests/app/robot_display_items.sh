#!/usr/bin/env bash
# The screening robot after a visit of the smart selection (321), headless
# against the test quote server over a data root of the small test market's
# history (mkhistory): FORMULA lines 1 "D 1 C" and 2 "D 1 V", CONDITIO line 1
# "D 1 C > 5MA", and an alarm condition "成交價高於" 100000 over potential
# group 4 (table FS_STK03.dat of FS_ID.DAT). On 321, C and ENTER make formula 2 display item 1
# (DISPITEM.CFG keeps it), F deletes formula 2, and I opens the robot (326):
# item 1 becomes a smart item of condition 1 into group 4, due now, and
# Ctrl+S runs it. The robot's search computes its condition only, whatever
# display items 321 left: it completes and saves the group, and the first
# window then refreshes the alarm settings ("潛力股重整中..."), so that the
# condition watches the stocks the robot saved.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
mkalarmset=$4
dsdump=$5
work=$(mktemp -d)
fail() {
  echo "robot display items: $1"
  [ -e "$work/trace" ] && grep -av pNewItem "$work/trace" | grep -aE "ROBOT|智慧選股|公式|Alarm|keys" | tail -n 60 | iconv -f CP950 -t UTF-8 -c
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"

history_root --universe small --days 60
# After the close, so that the search runs on any configuration.
start_server "$server" --scenario tcp-realtime --interval 20 --start 14:00 || fail "the test server did not start"
program_data
mkdir -p "$data/SYSTEM"
printf 'D 1 C\r\nD 1 V\r\n' >"$data/SYSTEM/FORMULA.TXT"
printf 'D 1 C > 5MA\r\n' >"$data/SYSTEM/CONDITIO.TXT"
"$mkalarmset" "$data" "潛力股警示" "成交價高於" 100000 "3潛力股4" || fail "the alarm settings were not written"
watched() { "$dsdump" "$data/UserAlam/ALARM.SET" 2>&1 | grep -F 'DecCondID="成交價高於"' | grep -o 'KeyID="[^"]*"' || true; }
[ -z "$(watched | tr -d '"' | sed 's/KeyID=//')" ] || fail "the condition watches stocks before the robot ran: $(watched)"
export TWQUOTE_CELL_DUMP="$work/cells"

. "$(dirname "$0")/headless_program.sh"

at=$(date +%H%M)
keys="C_F9,ESC,A,A"
keys+=",C,ENTER,DOWN,ENTER,ESC"   # display item 1: formula 2
keys+=",F,DOWN,ENTER"              # formula 2 deleted
keys+=",I"                         # the robot
keys+=",RIGHT,ENTER,1,ENTER"
keys+=",RIGHT,RIGHT,ENTER,4,ENTER"
keys+=",RIGHT,RIGHT,ENTER,${at:0:1},${at:1:1},${at:2:1},${at:3:1},ENTER"
keys+=",C_S,ENTER"
start "$keys"
wait_for 150 traced "[iSmartSelection1] IN" || fail "A and A on the function menu did not open screen 321"
wait_for 150 traced "[iRobotSettings] IN" || fail "I on 321 did not open screen 326"
cfg=$(find "$data/SYSTEM" -maxdepth 1 -iname DISPITEM.CFG | head -n 1)
[ -n "$cfg" ] || fail "321 wrote no DISPITEM.CFG"
# group 0's record: search code -1, display item 1 formula 2 (number 1)
[ "$(od -An -tx1 -j 2 -N 4 "$cfg" | tr -d ' \n')" = "ffff0100" ] ||
  fail "DISPITEM.CFG's group 0 reads $(od -An -tx1 -j 2 -N 14 "$cfg")"
[ "$(sed -n 2p "$data/SYSTEM/FORMULA.TXT" | tr -d '\r \n')" = "" ] || fail "F did not delete formula 2: $(cat "$data/SYSTEM/FORMULA.TXT")"
wait_for 60 traced "[ROBOT] 命令 7,0" || fail "Ctrl+S sent no single-item run of item 1"
ended() { traced "[ROBOT] 完成選股 項目[1] 選股數[" || traced "[ROBOT] 中斷 項目[1]"; }
wait_for 300 ended || fail "the robot did not run item 1"
traced "[ROBOT] 中斷 項目[1]" && fail "the robot's search of item 1 was interrupted"
traced "未定義" && fail "the robot's search compiled a formula it was not given"
log
count=$(grep -aF "[ROBOT] 完成選股 項目[1] 選股數[" "$work/log" | tail -n 1 | sed 's/.*選股數\[\([0-9]*\)\].*/\1/')
[ "$count" -ge 1 ] || fail "the robot saved no stock"
[ -n "$(find "$data" -iname FS_ID.DAT)" ] || fail "the robot wrote no potential-stock file FS_ID.DAT"
wait_for 60 traced "[Alarm] settings saved [潛力股重整中...]: ok" ||
  fail "the robot's save did not refresh the alarm settings with 潛力股重整中..."
stop "the robot's run"
keys=$(watched)
[ "$(printf '%s' "$keys" | tr -cd , | wc -c)" = "$count" ] ||
  fail "the condition does not watch the robot's $count stocks: $keys"
echo "robot display items: item 1 completed with $count stocks past 321's deleted display formula; the condition watches $keys"
