#!/usr/bin/env bash
# The big-trade list against the test quote server, headless: Ctrl+F1 on the
# quote main screen puts the list beside the quote grid, and the server's
# trades become its rows (the list's cells dumped as text, its frame kept as
# PNG, copied to $TQ_SNAPSHOT_DIR when set). The next start shows the day's
# rows again; '=' opens the conditions, a volume of 3 lots is typed and
# "設定完成(ENTER)" taken: new rows still come, and every trade the store
# keeps afterwards (SYSTEM\NEWTRADE.DAT, written at the end) has 3 lots or more.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
fail() {
  echo "big_trade: $1"
  [ -e "$work/trace" ] && grep -v pNewItem "$work/trace" | tail -n 40
  [ -e "$work/cells.bigtrade" ] && head -n 5 "$work/cells.bigtrade"
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
export TWQUOTE_CELL_DUMP="$work/cells"

. "$(dirname "$0")/headless_program.sh"

# The first start restarts on the server's name table: later runs reuse it.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

rows() { [ -e "$work/cells.bigtrade" ] && [ "$(wc -l <"$work/cells.bigtrade")" -ge "$1" ]; }
start "C_F1"
wait_for 60 traced "註冊顯示成交股" || fail "Ctrl+F1 did not put the big-trade list on the screen"
wait_for 90 rows 4 || fail "no trades reached the list"
head -n 1 "$work/cells.bigtrade" | iconv -f CP950 -t UTF-8 | grep "股名" >/dev/null || fail "the list's columns are not its own"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the list"
settle 1
cp "$work/frames/screen0.png" "$work/list.png" || fail "the list's frame does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/list.png" "$TQ_SNAPSHOT_DIR/big-trade-list.png" || true
stop

rm -f "$work/cells.bigtrade"
start "=,3,ENTER,END,ENTER"
wait_for 60 traced "現量[3]" || fail "'=' did not set the volume condition"
wait_for 30 rows 2 || fail "the day's rows did not come back"
settle 1
cp "$work/cells.bigtrade" "$work/cells.before"
moved() { ! cmp -s "$work/cells.bigtrade" "$work/cells.before"; }
wait_for 90 moved || fail "no trade of 3 lots or more reached the list after the change"
settle 1
stop
store=$(find "$data" -maxdepth 2 -iname NEWTRADE.DAT | head -n 1)
[ -n "$store" ] || fail "the store left no SYSTEM\\NEWTRADE.DAT"
size=$(stat -c %s "$store")
kept=0
for ((i = 0; i < size / 84; ++i)); do
  code=$(od -An -tu2 -j $((i * 84 + 2)) -N2 "$store" | tr -d ' ')
  [ "$code" = 65535 ] && continue
  lots=$(od -An -td4 -j $((i * 84 + 48)) -N4 "$store" | tr -d ' ')
  [ "$lots" -ge 3 ] || fail "the store kept a trade of $lots lots after the change"
  kept=$((kept + 1))
done
[ "$kept" -gt 0 ] || fail "the store kept no trade after the change"
echo "big_trade: Ctrl+F1 listed the server's trades; after '=' the store kept $kept trades of 3 lots or more"
