#!/usr/bin/env bash
# Screen 324, the screened-stock board, headless against the test quote
# server over a data root of mkhistory's small universe. Shift+F3 from the
# quote main screen opens the board on its first start with the gold-stock
# keys seeded from the navigator's list; "V" and ENTER save them as
# potential group 1 (FS_STK.DAT) and Ctrl+1 shows that group live in the
# grid beside the cursor stock's day chart (combined layout, frame kept);
# L cycles the lower strip, Shift+F3 gives the board the whole screen (full
# layout, frame kept), Alt+0 reads the tenth user list; FS2Quo.set keeps
# the choice; F1 shows the board's menu; F3 leaves for the self-select quote
# screen, which a later start opens. Frames are copied to $TQ_SNAPSHOT_DIR when set.
set -euo pipefail
bin=$1
server=$2
mkhistory=$3
work=$(mktemp -d)
fail() {
  echo "screened_board: $1"
  [ -e "$work/log" ] && grep -a "FS2MixQuo\|keys\]\|黃金" "$work/log" | tail -n 40
  [ -n "${TQ_KEEP_LOG:-}" ] && cp "$work/log" "$TQ_KEEP_LOG"
  exit 1
}
. "$(dirname "$0")/loopback_server.sh"
needs convert compare
history_root --universe small --days 60
start_server "$server" --scenario tcp-realtime --interval 20 --start 10:00 || fail "the test server did not start"
program_data
. "$(dirname "$0")/headless_program.sh"
frame_of() {  # frame_of NAME: a frame newer than now kept as $work/NAME.png
  local now
  now=$(date +%s)
  wait_for 60 fresh "$now" || fail "no frame of $1"
  settle 1
  wait_for 30 keep_frame "$1" || fail "the frame of $1 does not read"
  [ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/$1.png" "$TQ_SNAPSHOT_DIR/" || true
}
rows_of() {  # rows_of N: the board was shown the Nth time with a row count above 0
  log
  [ "$(grep -a '\[FS2MixQuo\] board shown: [1-9]' "$work/log" | wc -l)" -ge "$1" ]
}

# The first start restarts on the server's name table: later runs reuse it.
start ""
wait_for 120 traced "[iQuoteMain] IN" || fail "the first start did not reach the quote main screen"
stop "the first start"

# The save menu opens without a chosen row: DOWN, UP reach its first item.
start "S_F3,V,DOWN,UP,ENTER,C_1,L,L,L,L,L"
wait_for 120 traced "[FS2MixQuo] board shown: " || fail "Shift+F3 did not open the board"
rows_of 1 || fail "the board opened without rows: $(grep -a 'board shown' "$work/log")"
wait_for 60 traced "[FS2MixQuo] 4 keys saved to FS_STK.DAT" || fail "V and ENTER did not save the board to potential group 1"
wait_for 60 traced "[FS2MixQuo] list 0/0: 4 rows" || fail "Ctrl+1 did not show potential group 1's four stocks"
ticks() { log; [ "$(grep -ac "\[keys\] L" "$work/log")" -ge 5 ]; }
wait_for 60 ticks || fail "L was not typed five times"
frame_of screened_board_combined
# A trade played by the server changes the grid: a later frame of its area differs.
sleep 3
frame_of screened_board_combined2
grid=$(convert "$work/screened_board_combined.png" -format "%wx%h" info:)
w=${grid%x*}
h=${grid#*x}
area=$((w / 2 - 4))x$((h / 2 - 40))+2+$((h / 2))
convert "$work/screened_board_combined.png" -crop "$area" +repage "$work/grid1.png"
convert "$work/screened_board_combined2.png" -crop "$area" +repage "$work/grid2.png"
changed=$(compare -metric AE "$work/grid1.png" "$work/grid2.png" null: 2>&1 || true)
[ "${changed%% *}" -gt 0 ] 2>/dev/null || fail "the grid did not change while the server traded ($changed)"
stop "the board"

# "-" opens the grid column dialog, ESC cancels it. Left with ESC the board
# keeps its choice in FS2Quo.set (leaving by TERM,
# the program closing, writes nothing); it opens again on potential group 1,
# Shift+F3 gives the grid the whole screen, Alt+0 reads the tenth user list
# (none here).
start "S_F3,C_1,-,ESC,ESC"
wait_for 120 traced "[FS2MixQuo] list 0/0: 4 rows" || fail "Ctrl+1 did not show potential group 1 again"
wait_for 60 traced "[FS2MixQuo] column dialog answered 1" || fail "- and ESC did not run and cancel the grid column dialog"
wait_for 60 traced "[FS2MixQuo] board left for 101" || fail "ESC did not leave the board"
stop "the board left with ESC"
find "$data" -name FS2Quo.set | grep -q . || fail "leaving the board with ESC saved no FS2Quo.set"
# ESC stored quote type 26: the quote main screen opens the board by itself.
start "S_F3,A_0"
wait_for 120 traced "[FS2MixQuo] board shown: 4 rows, mode 0, gold 0, list 0/0" ||
  fail "the board did not come back on potential group 1: $(grep -a 'board shown' "$work/log")"
wait_for 60 traced "[FS2MixQuo] screen mode 1" || fail "Shift+F3 did not switch to the full layout"
wait_for 60 traced "[FS2MixQuo] list 1/9: 0 rows" || fail "Alt+0 did not read the tenth user list"
traced "[FS2MixQuo] screen mode 0" && fail "the board left the full layout by itself"
frame_of screened_board_full
log
[ -z "${TQ_KEEP_LOG:-}" ] || cp "$work/log" "$TQ_KEEP_LOG"
stop "the full board"

# The board opens by itself again; F1 shows its menu over it (frame kept),
# the closing code ends the menu.
start "F1"
wait_for 120 traced "[FS2MixQuo] board shown: " || fail "Shift+F3 did not open the board for its menu"
wait_for 60 traced "[keys] F1" || fail "F1 was not typed on the board"
# The open menu presents no new frames: the last one shows it.
settle 3
wait_for 30 keep_frame screened_board_menu || fail "the frame of the board's menu does not read"
[ -n "${TQ_SNAPSHOT_DIR:-}" ] && cp "$work/screened_board_menu.png" "$TQ_SNAPSHOT_DIR/" || true
menu=$(compare -metric AE "$work/screened_board_combined2.png" "$work/screened_board_menu.png" null: 2>&1 || true)
[ "${menu%% *}" -gt 0 ] 2>/dev/null || fail "F1 showed no menu over the board ($menu)"
stop "the board's menu"

# F3 on the board (which opens by itself) leaves for the self-select quote
# screen: the active block's user list becomes the navigator's list and its
# kind the stored quote type, so that the quote main screen stays and a
# later start opens it, not the board.
start "F3"
wait_for 120 traced "[FS2MixQuo] board shown: " || fail "the board did not open by itself for F3"
wait_for 60 traced "[FS2MixQuo] board left for 144" || fail "F3 did not leave the board for the quote main screen"
wait_for 60 traced "[iQuoteMain] IN" || fail "F3 did not open the quote main screen"
settle 3
log
[ "$(grep -ac '\[FS2MixQuo\] board shown: ' "$work/log")" = 1 ] || fail "the quote main screen sent F3 back to the board"
grep -aF "[FS2MixQuo] self-select list " "$work/log" | tail -n 1 | grep -qE 'quote type (5|11|31)$' ||
  fail "F3 stored no self-select list's kind: $(grep -aF '[FS2MixQuo] self-select list ' "$work/log")"
stop "F3 on the board"
start ""
wait_for 120 traced "[iQuoteMain] IN" || fail "the start after F3 did not reach the quote main screen"
settle 3
traced "[FS2MixQuo] board shown: " && fail "the start after F3 opened the board, not the self-select quote screen"
stop "the start after F3"
echo "screened board: group 1 of four stocks live, combined and full layouts and the menu kept, F3 to the self-select quote screen"
