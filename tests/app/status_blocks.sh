#!/usr/bin/env bash
# The status quote display of the quote main screen (code 144), headless
# against the test quote server: C_K rebuilds the screen as the two blocks
# 漲停 and 跌停 (empty unless a stock reaches its limit), registered with the
# hub's conditions; C_K again gives one listed block back. The display is
# kept as PNG (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
needs convert
start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

# The first start restarts on the server's name table: later runs have it at once.
start ""
wait_for 120 opened 1 || fail "the quote main screen did not open"
wait_for 60 traced "iReadX_StockName[1]" || fail "no stock name table"
stop "the first start"

start "C_K"
wait_for 120 opened 2 || fail "C_K did not rebuild the quote main screen"
wait_for 30 traced "[C_Quote_Data]vInitial商品[" || fail "the status blocks loaded no rows"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the status blocks"
kept() { keep_frame status_blocks; }
wait_for 30 kept || fail "the frame of the status blocks does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/status_blocks.png" "$TQ_SNAPSHOT_DIR/" || true
stop "C_K"
grep -F "[C_DIRode]註冊失敗" "$work/log" && fail "a status block was not registered with the hub"
grep -qF "未知盤別" "$work/log" && fail "C_K fell back to the listed block"

# The record keeps the display: the next start shows it, and C_K ends it.
start "C_K"
wait_for 120 opened 2 || fail "the second C_K did not rebuild the screen"
# The visit after it shows the listed stocks again: its first row load, which
# the screen traces after it was entered.
second_load() { log; awk '/\[iQuoteMain\] IN/ { n++ } n == 2 && /vInitial商品\[/ { print; exit }' "$work/log"; }
loaded() { [ -n "$(second_load)" ]; }
wait_for 60 loaded || fail "the screen rebuilt by the second C_K loaded no rows"
stop "the second C_K"
second_load | grep "vInitial商品\[[1-9]" >/dev/null || fail "C_K again did not give the listed block back"
echo "status blocks: C_K showed 漲停 and 跌停 and gave the listed block back"
