#!/usr/bin/env bash
# The column settings dialog on the quote main screen against the test quote
# server: '-', INS, ENTER put "代碼" right after "名稱", the block keeps the
# layout in NQUOSCRN.SET, and a second run reads it back and keeps it. Then
# the screen's own keys U (font dialog), S_F1 (exchange board), G (the alarm
# setup, whose first visit opens the alarm-stock grid, left by ESC) and C_F8 (the international-finance
# board 471, whose F4 leads back), after which the quote screen is still
# there (ESC to the main menu) and the program ends cleanly.
set -euo pipefail
bin=$1
server=$2
dsdump=$3
work=$(mktemp -d)
fail() {
  echo "column dialog: $1"
  [ -e "$work/log" ] && tail -n 40 "$work/log"
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"

start_server "$server" --scenario tcp-realtime --interval 20 || fail "the test server did not start"
program_data

# run KEYS TEXT: the program until it traces TEXT, then ended.
run() {
  keep_trace
  rm -f "$work/trace"
  TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
    "$bin" --headless --data "$data" --keys "$1" >"$work/out" 2>&1 &
  program_pid=$!
  wait_for 120 traced "$2" || fail "the program never traced \"$2\""
  kill -TERM "$program_pid"
  local rc=0
  wait "$program_pid" || rc=$?
  program_pid=""
  [ "$rc" = 0 ] || fail "twquote ended with $rc"
}
# The saved columns of the listed and OTC blocks' table: the leader, then the rest.
columns() {
  local set
  set=$(find "$data" -iname nquoscrn.set | head -n 1)
  [ -n "$set" ] || fail "no NQUOSCRN.SET was written"
  "$dsdump" "$set" | sed -n '/^table "上市櫃(610R05)":/,/^table /p' | sed -n '/^ *table "ColumnInfo"/,/^$/p' |
    sed -n 's/^ *row 0: "[^"]*" "\([^"]*\)".*/\1/p; s/^ *row \([1-9]\): "[^"]*" "\([^"]*\)".*/\2/p' | head -n 3 | tr '\n' ' '
}

run "-,INS,ENTER" "儲存用戶自設欄位"
grep -qF "GridView報價項目設定完成" "$work/log" || fail "the dialog was not confirmed"
first=$(columns)
[ "$first" = "名稱 代碼 買進 " ] || fail "after INS and ENTER the columns are \"$first\""
run "" "[C_Quote_Data]vInitial商品"
again=$(columns)
[ "$again" = "$first" ] || fail "after a restart the columns are \"$again\""

keys="U,ESC,S_F1,ESC,G,ESC,C_F8,F4,ESC,Q,Y"
keep_trace
rm -f "$work/trace"
rc=0
TWQUOTE_TRACE_FILE="$work/trace" TWQUOTE_BUGOUT="$work/nobody" TWQUOTE_DDE="$work/dde.sock" \
  timeout "$(scaled 150)" "$bin" --headless --data "$data" --keys "$keys" >"$work/out" 2>&1 || rc=$?
log
[ "$rc" = 0 ] || fail "twquote ended with $rc after the screen keys"
grep -qF "[Alarm] 警  示  股  設  定 " "$work/log" || fail "G did not open the alarm-stock grid"
grep -qF "[國際指數報價] OUT [144]" "$work/log" || fail "C_F8 did not lead to screen 471 and its F4 back"
grep -qF "[box] 確定離開嗎? -> 1" "$work/log" || fail "the program did not end through its exit question"
# The board's F4 set the quote type of the listed stocks: the next start shows them again.
run "" "[C_Quote_Data]vInitial商品"
echo "column dialog: 代碼 stands after 名稱 and stays there after a restart; U, S_F1, G and C_F8 do their part"
