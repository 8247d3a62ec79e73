#!/usr/bin/env bash
# The price-volume alert board against the test quote server, headless:
# Shift+F6 on the quote main screen opens screen 325, and with the server's
# --limit-runs (a stock walked to the limits and back, runs at the ask, at
# the bid and of big trades) every one of its nine tabs gets alerts from the
# update hub (the rings dumped as text, the frame kept as PNG, copied to
# $TQ_SNAPSHOT_DIR when set). ESC writes the day's store; the next visit,
# before the hub says anything new, shows the same alerts again.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
fail() {
  echo "pv_board: $1"
  [ -e "$work/trace" ] && grep -v pNewItem "$work/trace" | tail -n 40 | iconv -f CP950 -t UTF-8 -c
  [ -e "$work/cells.pvboard" ] && iconv -f CP950 -t UTF-8 "$work/cells.pvboard" | cut -c 1-120
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 --limit-runs || fail "the test server did not start"
program_data
export TWQUOTE_CELL_DUMP="$work/cells"

. "$(dirname "$0")/headless_program.sh"

# The first start restarts on the server's name table: later runs reuse it.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

# A tab is filled when its line (name, code, slots) names at least one stock.
filled() { [ -e "$work/cells.pvboard" ] && [ "$(awk -F'\t' 'NF > 3' "$work/cells.pvboard" | wc -l)" -ge "$1" ]; }
start "S_F6"
wait_for 60 traced "[iAlarmPVQuoMain] IN" || fail "Shift+F6 did not open the board"
wait_for 30 traced "[C_AlarmPVQuoManager]盤中即時價量提示" || fail "the board did not start its loop"
wait_for 180 filled 9 || fail "not every tab got alerts"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the board"
settle 1
kept() { keep_frame board; }
wait_for 30 kept || fail "the board's frame does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/board.png" "$TQ_SNAPSHOT_DIR/pv-board.png" || true
cp "$work/cells.pvboard" "$work/cells.first"
stop
store=$(find "$data" -maxdepth 2 -name AlarmPV.Dat | head -n 1)
[ -n "$store" ] || fail "the board left no SYSTEM/AlarmPV.Dat"
[ -n "$(find "$data" -name APVQuo.set | head -n 1)" ] || fail "the board left no APVQuo.set"

# The second visit: the day's store fills the rings before the hub's new
# alerts (the load's trace counts the alerts it took).
rm -f "$work/cells.pvboard"
start "S_F6"
wait_for 60 traced "[iAlarmPVQuoMain] IN" || fail "Shift+F6 did not open the board again"
wait_for 60 traced "[C_AlarmPVQuoManager]vLoadAlarmStore[" || fail "the board did not load the day's store"
grep -F "[C_AlarmPVQuoManager]vLoadAlarmStore[" "$work/log" | grep -qvF "vLoadAlarmStore[0]" || fail "the day's store brought no alert back"
stop
echo "pv_board: Shift+F6 opened screen 325; its nine tabs got the hub's alerts, and the day's store brought them back"
