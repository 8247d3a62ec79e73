#!/usr/bin/env bash
# The trading-state board against the test quote server, headless: Shift+F5
# on the quote main screen opens screen 164; the server halts its first
# listed stock, makes the second tend up (its login snapshot makes it an
# attention stock), matches the third after the close and notes the fourth,
# and the board's five tabs list them as the hub announces each list.
# Ctrl+TAB shows the halt tab, whose frame is kept as PNG (copied to
# $TQ_SNAPSHOT_DIR when set); ESC leaves it and its settings file is written.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data

. "$(dirname "$0")/headless_program.sh"

# The first start restarts on the server's name table: later runs reuse it.
start ""
wait_for 120 traced "[C_Quote_Data]vInitial商品[4]筆" || fail "the first start did not reach the quote main screen"
stop

start "S_F5,C_TAB"
wait_for 60 traced "[iHNTQuo] IN" || fail "Shift+F5 did not open the board"
wait_for 90 traced "[C_HNTQuoManager]條件列表[暫停交易]1筆" || fail "the halt tab never listed the halted stock"
wait_for 30 traced "[C_HNTQuoManager]條件列表[趨漲趨跌]1筆" || fail "the trend tab never listed the rising stock"
wait_for 30 traced "[C_HNTQuoManager]條件列表[盤後延續撮合]1筆" || fail "the after-hours tab never listed its stock"
wait_for 30 traced "[C_HNTQuoManager]條件列表[注意股票]1筆" || fail "the attention tab never listed its stock"
wait_for 30 traced "[C_HNTQuoManager]條件列表[異常推介]1筆" || fail "the abnormal-recommendation tab never listed its stock"
now=$(date +%s)
wait_for 30 fresh "$now" || fail "no frame of the board"
settle 2
kept() { keep_frame board; }
wait_for 30 kept || fail "the board's frame does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/board.png" "$TQ_SNAPSHOT_DIR/hnt-board-halts.png" || true
stop

start "S_F5,ESC"
wait_for 60 traced "[iHNTQuo] OUT" || fail "ESC did not leave the board"
settle 1
stop
set_file=$(find "$data" -name HNTQuo.set | head -n 1)
[ -n "$set_file" ] || fail "the board left no HNTQuo.set"
echo "hnt_board: Shift+F5 opened the board; its five tabs listed the server's stocks"
