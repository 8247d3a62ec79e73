#!/usr/bin/env bash
# A program logged in through the close keeps its quote grid live: the test
# server starts at 13:29 (twenty times real speed), the column dialog puts
# 今定盤 after 名稱 on the quote main screen ('-', DOWN x11, INS, ENTER), and
# the after-hours fixed-price lots the server plays from 14:00 show in that
# column, between the kernel's figures (DDE FIX_VOL) read before and after.
set -euo pipefail
bin=$1
server=$2
ddeclient=$3
work=$(mktemp -d)
fail() {
  echo "fixed volume after close: $1"
  [ -e "$work/log" ] && grep -v pNewItem "$work/log" | tail -n 40
  [ -e "$work/cells.0" ] && iconv -f CP950 -t UTF-8 -c "$work/cells.0" | head -n 3
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"

start_server "$server" --scenario tcp-realtime --start 13:29 --speed 20 || fail "the test server did not start"
program_data

TWQUOTE_CELL_DUMP="$work/cells" TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" \
  TWQUOTE_DDE="$work/dde.sock" "$bin" --headless --data "$data" \
  --keys "WAIT:6000,-,DOWN,DOWN,DOWN,DOWN,DOWN,DOWN,DOWN,DOWN,DOWN,DOWN,DOWN,INS,ENTER" >"$work/out" 2>&1 &
program_pid=$!
wait_for 120 traced "儲存用戶自設欄位" || fail "the column dialog was not confirmed"

# The kernel's figure for 1101, empty while it has none.
kernel() { "$ddeclient" --socket "$work/dde.sock" --count 1 1101 FIX_VOL 2>/dev/null | sed -n 's/^1101 FIX_VOL \([0-9][0-9]*\)$/\1/p'; }
# The 今定盤 cell of 台泥 in the screen's dump, by the header's column.
shown() {
  iconv -f CP950 -t UTF-8 -c "$work/cells.0" 2>/dev/null |
    awk -F '\t' 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "今定盤") c = i } c && $1 == "台泥" { print $c; exit }'
}
played() { local v; v=$(kernel); [ -n "$v" ] && [ "$v" -gt 0 ]; }
wait_for 150 played || fail "the server played no fixed-price lots for 1101 (FIX_VOL: \"$(kernel)\")"
before=$(kernel)
caught_up() { local v; v=$(shown); [ -n "$v" ] && [ "$v" -ge "$before" ]; }
wait_for 30 caught_up || fail "今定盤 of 台泥 shows \"$(shown)\" while the kernel held $before"
cell=$(shown)
after=$(kernel)
[ "$cell" -le "$after" ] || fail "今定盤 of 台泥 shows $cell, more than the kernel's $after"
log
echo "fixed volume after close: 今定盤 of 台泥 shows $cell (kernel $before then $after)"
