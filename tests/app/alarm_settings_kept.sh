#!/usr/bin/env bash
# A data root that holds the user's alarm settings: the first start against
# the test quote server adds the three system groups the settings lack
# ("黃金股設定", "瀾湧指標設定", "機器人黃金即時") and keeps every group the
# user had; a second start that shows live quotes and ends leaves
# UserAlam\ALARM.SET byte for byte as the first left it (the name-table
# refresh of every start saves through its dialog what it read, even when
# the name table comes anew), and the alarm folder gains nothing but the
# day's message log, LOG\<date>.AM.
set -euo pipefail
bin=$1
server=$2
ddeclient=$3
fixture=$4
dsdump=$5
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
fail() {
  echo "alarm settings kept: $1"
  [ -e "$work/log" ] && tail -n 40 "$work/log"
  [ -e "$work/out" ] && tail -n 100 "$work/out"
  [ -e "$work/trace" ] && iconv -f CP950 -t UTF-8 -c "$work/trace" | grep -E "Alarm|警示" | tail -n 20
  exit 1
}

start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data
mkdir -p "$data/UserAlam"
cp "$fixture" "$data/UserAlam/ALARM.SET"
live() { "$ddeclient" --socket "$work/dde.sock" --count 1 2330 TRADE 2>/dev/null | grep -E ' [1-9][0-9]*(\.[0-9]+)?$' >/dev/null; }
folder() { (cd "$data/UserAlam" && find . -mindepth 1 ! -regex '\./LOG/[0-9]*\.AM' | sort); }
groups_checked() { traced "[Alarm] settings saved [即時警示設定檔更新中...]" || traced "[Alarm] the system alarm groups are in place"; }
run_until_live() {
  : >"$work/trace"
  TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
    "$bin" --headless --data "$data" >"$work/out" 2>&1 &
  program_pid=$!
  wait_for 120 live || fail "2330 has no trade price ($1)"
  # The system groups are checked, and saved when they change, as the
  # first screen's loop starts; the lists are resolved at the connection.
  wait_for 60 groups_checked || fail "the system groups were not checked ($1)"
  wait_for 60 traced "股名表異動重整中..." || fail "the name tables were not checked ($1)"
  kill -TERM "$program_pid"
  rc=0
  wait "$program_pid" || rc=$?
  program_pid=""
  [ "$rc" = 0 ] || fail "twquote ended with $rc ($1)"
}

run_until_live "the first start"
listing=$("$dsdump" "$data/UserAlam/ALARM.SET" 2>&1 || true)
for want in 'Name="黃金股設定一"' 'Name="趨勢線設定"' 'Name="機器人黃金一"' 'Name="預設"' 'Name="隱藏"' \
  'Name="黃金股設定"' 'Name="瀾湧指標設定"' 'Name="機器人黃金即時"'; do
  echo "$listing" | grep -F "$want" >/dev/null || fail "ALARM.SET lacks $want after the first start"
done
cp "$data/UserAlam/ALARM.SET" "$work/ALARM.SET.first"
before=$(folder)
# The name table taken away: the second start gets it again from the server,
# and the refresh after a name-table change finds the same commodities.
[ -e "$data/XNAME8.STK" ] || fail "no name table after the first start"
rm "$data/XNAME8.STK"
run_until_live "the second start"
cmp "$work/ALARM.SET.first" "$data/UserAlam/ALARM.SET" || fail "the second start wrote ALARM.SET again"
[ "$before" = "$(folder)" ] || fail "the alarm folder gained files: $(folder)"
traced "[Alarm] settings saved [股名表異動重整中...]" ||
  fail "the second start's name-table refresh did not save the settings"
echo "alarm settings kept: the first start added the system groups and kept the user's, the second left ALARM.SET unchanged"
