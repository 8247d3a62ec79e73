#!/usr/bin/env bash
# The text-mode editor of the 雪鴞 tracking list, headless: a start with no
# quote server and so no stock name table (F3 opens the quote main screen
# offline); Shift+F7 opens the pop-up monitor, whose F11 runs
# "自  選  股  設  定" over SYSTEM\USERPOP2.DAT
# (three 4-byte records written here: 1101, 2330 and OTC 5347). ESC without
# a change writes nothing; DEL on the first cell and ESC save the other two
# records in the same form, in order. The editor's frame is kept as PNG
# (copied to $TQ_SNAPSHOT_DIR when set).
set -euo pipefail
bin=$1
work=$(mktemp -d)
. "$(dirname "$0")/loopback_server.sh"
data=$work/data
mkdir -p "$data/SYSTEM" "$work/frames"
printf '[SYSTEM]\r\nIP_ADDR=127.0.0.254\r\nAUTO=N\r\n' >"$data/CONFIG.DAT"
. "$(dirname "$0")/headless_program.sh"

# record KIND CODE: one list record, the kind word and the code word.
record() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8)))\\x$(printf %02x $(($2 & 255)))\\x$(printf %02x $(($2 >> 8)))"; }
list=$data/SYSTEM/USERPOP2.DAT
{ record 0 1101; record 0 2330; record 1 5347; } >"$list"
cp "$list" "$work/three"

# Opened without the name table; ESC leaves it and writes nothing.
now=$(( $(date +%s) - 1 ))
start "F3,S_F7,F11"
wait_for 60 traced "[iEditPop2StockList] 股名表未載入, 自選股設定" || fail "Shift+F7 did not run the text-mode editor without the name table"
wait_for 60 traced "[keys] F11" || fail "the editor did not open"
wait_for 30 fresh "$now" || fail "no frame of the editor"
settle 2
cp "$work/frames/screen0.png" "$work/pop2-text-editor.png" || fail "the frame of the editor does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/pop2-text-editor.png" "$TQ_SNAPSHOT_DIR/pop2-text-editor.png" || true
stop "the editor's frame"
cmp -s "$list" "$work/three" || fail "closing the unchanged editor rewrote USERPOP2.DAT"

start "F3,S_F7,F11,ESC,ESC,ESC"
wait_for 60 traced "[keys] ESC" || fail "ESC did not reach the editor"
wait_for 60 traced "[iQuoteMain] OUT" || fail "the quote main screen did not end after the editor"
stop "ESC without a change"
log
grep -qF "[自選股設定] USERPOP2.DAT" "$work/log" && fail "ESC without a change saved the list"
cmp -s "$list" "$work/three" || fail "ESC without a change rewrote USERPOP2.DAT"

# DEL takes the first cell's 1101 out; ESC saves 2330 and 5347.
start "F3,S_F7,F11,DEL,ESC"
wait_for 60 traced "[自選股設定] USERPOP2.DAT 2 筆" || fail "DEL and ESC did not save the two stocks left"
stop "DEL and ESC"
{ record 0 2330; record 1 5347; } >"$work/two"
cmp -s "$list" "$work/two" || fail "USERPOP2.DAT is not the two records 2330 and 5347: $(od -An -tx1 "$list")"
echo "pop2 text editor: Shift+F7 and F11 without the name table opened the text-mode editor; ESC kept the file, DEL and ESC saved the two stocks left"
