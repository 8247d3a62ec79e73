#!/usr/bin/env bash
# The alarm manager against the test quote server, headless: G on the quote
# main screen of a first start opens the alarm-stock grid, TAB there
# "即 時 警 示" over the stored ALARM.SET (its groups and
# conditions counted in the trace), G there saves and tests the first group
# against the market of the moment (the hit list "達到警示條件(n)"), ESC
# closes the list and ESC the manager, which saves ALARM.SET again; after a
# restart G opens the manager, the editor used last, on the same groups.
set -euo pipefail
bin=$1
server=$2
fixture=$3
dsdump=$4
work=$(mktemp -d)
fail() {
  echo "alarm manager: $1"
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | grep -E "Alarm|alarm|警示|keys" | tail -n 40
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data
mkdir -p "$data/UserAlam"
cp "$fixture" "$data/UserAlam/ALARM.SET"
# The groups, by name, in order.
groups() { "$dsdump" "$data/UserAlam/ALARM.SET" 2>&1 | grep -oE '<Group [^>]*' | grep -oE ' Name="[^"]*"' || true; }
before=$(groups)
[ -n "$before" ] || fail "the fixture does not read"
. "$(dirname "$0")/headless_program.sh"

start "G,TAB,G,ESC,ESC"
wait_for 120 traced "[Alarm] 即 時 警 示 群組[" || fail "G and TAB did not open the alarm manager"
opened_line=$(grep -F "[Alarm] 即 時 警 示 群組[" "$work/log" | head -n 1)
wait_for 120 traced "[Alarm] 達到警示條件(" || fail "G in the manager showed no test list"
# The last ESC leaves the manager: the quote main screen comes back.
wait_for 120 opened 2 || fail "the manager did not give the quote main screen back"
stop "the first run"
after=$(groups)
# The first screen's start added the three system groups the fixture lacks.
want=$(printf '%s\n Name="黃金股設定"\n Name="瀾湧指標設定"\n Name="機器人黃金即時"' "$before")
[ "$want" = "$after" ] || fail "the saved ALARM.SET holds other groups: $(echo $after)"
"$dsdump" "$data/UserAlam/ALARM.SET" 2>&1 | grep -F 'DecCondID="成交價高於"' >/dev/null || fail "the saved ALARM.SET lost 成交價高於"
# The fixture's condition without stamps and the one outside any group are saved too.
ids() { "$dsdump" "$1" 2>&1 | grep -oE 'AlarmConditionID="[^"]*"' | sort; }
missing=$(comm -23 <(ids "$fixture") <(ids "$data/UserAlam/ALARM.SET"))
[ -z "$missing" ] || fail "the saved ALARM.SET lost the conditions $(echo $missing)"
! cmp -s "$fixture" "$data/UserAlam/ALARM.SET" || fail "ALARM.SET was not written again"

start "G,ESC"
wait_for 120 traced "[Alarm] 即 時 警 示 群組[" || fail "G did not open the alarm manager after the restart"
again=$(grep -F "[Alarm] 即 時 警 示 群組[" "$work/log" | head -n 1)
[ "${again#*\[Alarm\]}" = "${opened_line#*\[Alarm\]}" ] || fail "after the restart: $again, before: $opened_line"
stop "the second run"
echo "alarm manager: opened on ${opened_line#*\[Alarm\] }, tested, saved and the same after a restart"
