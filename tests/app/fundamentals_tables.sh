#!/usr/bin/env bash
# The fundamentals tables, headless against the test quote server, whose
# fundamentals database the program receives at login: E on the function
# menu (ESC from the spread list 476) shows the fundamentals menu, B opens
# the dividend table 285 with the server's stocks; Ctrl+RIGHT and SPACE
# sort it by 除權日期, DEL removes that column, and the layout is kept in
# BasicTable.set, so that a second run shows the table without it.
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"

start "C_F9,ESC,E,B,C_RIGHT,SPACE,DEL"
wait_for 150 traced "[iFundamentalsTable] IN" || fail "E on the function menu did not enter the fundamentals tables"
wait_for 60 traced "[基本面分析表]除權除息增資 筆數" || fail "B on the fundamentals menu did not open the dividend table"
log
rows=$(grep -F "[基本面分析表]除權除息增資 筆數" "$work/log" | tail -n 1 | sed 's/.*筆數\([0-9]*\).*/\1/')
[ "$rows" -ge 6 ] || fail "the dividend table has $rows rows"
wait_for 60 traced "[基本面分析表]排序 除權日期" || fail "SPACE on the first data column did not sort by 除權日期"
wait_for 60 traced "[基本面分析表]移除欄位 除權日期" || fail "DEL did not remove the column under the title cursor"
wait_for 30 keep_frame fundamentals_tables || fail "no frame of the dividend table"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/fundamentals_tables.png" "$TQ_SNAPSHOT_DIR/" || true
# The layout is written after the column's trace: the run waits for the file.
layout_kept() { [ -n "$(find "$data" -iname basictable.set | head -n 1)" ]; }
wait_for 30 layout_kept || fail "no BasicTable.set after the column change"
stop "the first run"

# The second run: the kept layout (its title cursor on the first data
# column) has no 除權日期, so DEL removes 除息日期.
start "C_F9,ESC,E,B,DEL"
wait_for 150 traced "[基本面分析表]移除欄位 除息日期" || fail "the second run did not show the kept layout"
stop "the second run"
echo "fundamentals tables: $rows dividend rows, the layout kept in BasicTable.set"
