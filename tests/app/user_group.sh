#!/usr/bin/env bash
# Alt+F10 on the quote main screen against the test quote server: the group
# picked in the 多重自選股 dialog gets the cursor stock once; at the
# SelfStockNO limit the message shows and the group stays as it was.
set -euo pipefail
bin=$1
server=$2
dsdump=$3
work=$(mktemp -d)
fail() {
  echo "user group: $1"
  [ -e "$work/log" ] && tail -n 40 "$work/log"
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
count() { log; grep -cF -- "$1" "$work/log" || true; }

start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data SelfStockNO=2
# Rows 0, 0 again (already there), 1 and 2 into group 0 (the dialog's first row): the third finds it full.
keys="A_F10,ENTER,A_F10,ENTER,DOWN,A_F10,ENTER,DOWN,A_F10,ENTER"
TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
  "$bin" --headless --data "$data" --keys "$keys" >"$work/out" 2>&1 &
program_pid=$!

wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the quote main screen shows no listed stocks"
wait_for 60 traced "自選股已超過2支上限,無法再加入" || fail "the full group showed no limit message"
kill -TERM "$program_pid"
rc=0
wait "$program_pid" || rc=$?
program_pid=""
[ "$rc" = 0 ] || fail "twquote ended with $rc"
[ "$(count '自選股已超過')" = 1 ] || fail "the limit message showed more than once"
list=$(find "$data" -iname userid.dat | head -n 1)
[ -n "$list" ] || fail "no self-select list file was written"
"$dsdump" --plain "$list" >"$work/list.txt" 2>&1 || fail "dsdump cannot read the list file"
# 1101 and 2317 (codes 044D and 090D), each once.
group=$(sed -n '/^table "USERST0.DAT"/,/^$/p' "$work/list.txt")
echo "$group" | grep -F 'table "USERST0.DAT": 1 columns, 2 rows' >/dev/null || { cat "$work/list.txt"; fail "group 0 does not hold two stocks"; }
echo "$group" | grep '"T0000044D' >/dev/null && echo "$group" | grep '"T0000090D' >/dev/null ||
  { cat "$work/list.txt"; fail "group 0 does not hold the first two rows' stocks"; }
echo "user group: Alt+F10 added the cursor stocks to group 0 once each and the limit held"
