#!/usr/bin/env bash
# The financial screening ranking, headless against the test quote server,
# whose fundamentals database the program receives at login: E on the
# function menu shows the fundamentals menu, G and A (上市) the ranking of the
# server's four listed stocks with the default columns and no condition
# set. "-" opens the column dialog: DOWN and INS add 月營收成長率% as the
# first column, TAB, S and 2 give it the lower bound 2, ENTER twice apply it,
# and the list narrows to 1101 and 2603 (growth 2.28 and 10). F11 opens the
# cursor stock's home page, ESC comes back to the same rows, and Alt+F6
# with ENTER saves them as the first potential-stock group (FS_STK.DAT).
set -euo pipefail
bin=$1
server=$2
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"

start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"
# traced_times TEXT N: the trace holds TEXT at least N times.
traced_times() { log; [ "$(grep -cF -- "$1" "$work/log")" -ge "$2" ]; }

start "C_F9,ESC,E,G,A"
wait_for 150 traced "[iFundamentalsTable] IN" || fail "E on the function menu did not enter the fundamentals screens"
wait_for 60 traced "[財務選股排行榜] 市場0 清單-1 筆數" || fail "G and A did not open the screening of the listed stocks"
log
rows=$(grep -F "[財務選股排行榜] 市場0 清單-1 筆數" "$work/log" | tail -n 1 | sed 's/.*筆數\([0-9]*\).*/\1/')
[ "$rows" -eq 4 ] || fail "the screening shows $rows listed stocks, not the server's four"
wait_for 30 keep_frame fundamentals_screening || fail "no frame of the screening"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/fundamentals_screening.png" "$TQ_SNAPSHOT_DIR/" || true
stop "the first run"
set_file=$(find "$data" -iname finhealth.set | head -n 1)
[ -n "$set_file" ] || fail "no FinHealth.set after the first run"

start "C_F9,ESC,E,G,A,-,DOWN,INS,TAB,S,TEXT:2,ENTER,ENTER,F11,ESC,A_F6,ENTER"
wait_for 150 traced "[篩選 SQL]" || fail "the second run did not open the screening"
wait_for 60 traced "[財務選股排行榜] 市場0 清單-1 筆數" || fail "no screening pass"
wait_for 90 traced_times "[財務選股排行榜] 市場0 清單-1 筆數" 2 || fail "the dialog's condition ran no new pass"
log
narrowed=$(grep -F "[財務選股排行榜] 市場0 清單-1 筆數" "$work/log" | tail -n 1 | sed 's/.*筆數\([0-9]*\).*/\1/')
[ "$narrowed" -eq 2 ] || fail "the condition 月營收成長率% >= 2 kept $narrowed of $rows stocks"
wait_for 60 traced "[C_BAS_HOMEPAGE] " || fail "F11 did not open the home page"
wait_for 60 traced "[財務選股排行榜] 潛力股 FS_STK.DAT 2檔" || fail "Alt+F6 did not save the two stocks as the first group"
fs=$(find "$data" -iname fs_id.dat | head -n 1)
[ -n "$fs" ] || fail "no FS_ID.DAT after the save"
wait_for 30 keep_frame fundamentals_screening_narrowed || fail "no frame of the narrowed screening"
stop "the second run"
echo "fundamentals screening: $rows listed stocks, $narrowed under the condition, the group in $(basename "$fs")"
