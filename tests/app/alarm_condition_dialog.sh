#!/usr/bin/env bash
# The condition dialog from the alarm manager, headless: G on the quote main
# screen of a first start opens the alarm-stock grid, TAB there the manager
# over the stored ALARM.SET, RIGHT and END reach
# "<< 新增警示條件 >>" of the first group, ENTER opens the condition dialog;
# there ENTER picks the item (the built-in folder, its second item
# 委買價低於), Y keeps the condition and ESC leaves the manager, which saves
# ALARM.SET with the new condition.
set -euo pipefail
bin=$1
server=$2
fixture=$3
dsdump=$4
work=$(mktemp -d)
fail() {
  echo "alarm condition dialog: $1"
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | grep -E "Alarm|alarm|警示|keys" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data
mkdir -p "$data/UserAlam"
cp "$fixture" "$data/UserAlam/ALARM.SET"
conds() { "$dsdump" "$data/UserAlam/ALARM.SET" 2>&1 | grep -cF 'DecCondID="委買價低於"' || true; }
[ "$(conds)" = 0 ] || fail "the fixture already holds 委買價低於"
. "$(dirname "$0")/headless_program.sh"

start "G,TAB,RIGHT,END,ENTER,ENTER,ENTER,DOWN,ENTER,Y,ESC"
wait_for 120 traced "[Alarm] 即 時 警 示 群組[" || fail "G and TAB did not open the alarm manager"
wait_for 120 traced "[Alarm] condition dialog: 委買價低於(0): kept" || fail "the condition dialog did not keep 委買價低於"
wait_for 120 opened 2 || fail "the manager did not give the quote main screen back"
stop "the run"
[ "$(conds)" = 1 ] || fail "the saved ALARM.SET does not hold the new condition once"
echo "alarm condition dialog: 委買價低於 added through the condition dialog and saved"
